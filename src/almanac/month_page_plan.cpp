/*
 * Draws a month into a PagePlan that can be painted later without the almanac. MonthDrawing fixes
 * the grid, palette and current day when constructed, then draw() adds the weekday names, the
 * hairlines and each week in turn. Within a week the trip bands come first, then the seven cells,
 * each with its number and its content. The vertical offsets in band() and content() depend on
 * each other and must change together.
 */
#include "almanac/month_page.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/palette.h"
#include "core/sky.h"
#include "core/time_text.h"

#include <cmath>

namespace {

using Anchor = PagePlan::Anchor;
using Face = PagePlan::Face;
using Fill = PagePlan::Fill;

const TextStyle& style(int points, Face face = Face::regular)
{
    return PagePlan::style(points, face);
}

// A content line's pitch.
constexpr qreal linePitch = 18;

// One month drawn into a plan, row by row, in the order the eye reads it.
class MonthDrawing {
public:
    MonthDrawing(Date month, const Almanac& almanac, Date now, QSizeF size, qreal scale)
        : almanac_(almanac)
        , size_(size)
        , layout_(month, size)
        , palette_(Palette::at(now))
        , phase_(Sky::phase(Sky::minuteOfDay(now), Sky::sunTimes(now)))
        , today_(calendar_.startOfDay(now))
        , shownMonth_(calendar_.components(layout_.first).month)
        , plan_(size, scale)
    {
        plan_.paper = palette_.paper;
    }

    // Meant for one call per object: the steps append to plan_, so a second call would add
    // everything twice. A page too small for cells yields just the paper.
    PagePlan draw()
    {
        if (!layout_.hasCells())
            return plan_;
        weekdays();
        lines();
        for (int row = 0; row < layout_.rows; ++row) {
            // Bands go in before the row's cells, so that today's tint is added after the band it
            // covers.
            bands(row);
            for (int column = 0; column < 7; ++column)
                cell(row, column);
        }
        return plan_;
    }

private:
    [[nodiscard]] Date dayAt(int row, int column) const
    {
        return calendar_.addingDays(layout_.gridStart, row * 7 + column);
    }
    [[nodiscard]] qreal rowY(int row) const { return MonthPage::strip + row * layout_.cellH; }
    [[nodiscard]] QString key(Date day) const { return Itinerary::key(day, calendar_); }
    [[nodiscard]] std::optional<Itinerary::Place> place(Date day) const
    {
        const auto found = almanac_.itinerary().byDay.constFind(key(day));
        return found == almanac_.itinerary().byDay.cend() ? std::nullopt : std::optional(*found);
    }

    void weekdays();
    void lines();
    void bands(int row);
    void band(int row, int from, int to, const QString& name);
    void cell(int row, int column);
    void today(Date day, qreal cellX, qreal y, const QString& label);
    void content(Date day, qreal cellX, qreal y, double factor);

    const Almanac& almanac_;
    QSizeF size_;
    // Members initialise in declaration order. calendar_ must stay ahead of today_ and
    // shownMonth_, and layout_ ahead of shownMonth_, as their initialisers read them.
    DayCalendar calendar_ = DayCalendar::current();
    MonthPage::Layout layout_;
    Palette palette_;
    Sky::Phase phase_;
    Date today_;
    int shownMonth_;
    PagePlan plan_;
};

void MonthDrawing::weekdays()
{
    const QStringList names = Formats::current().weekdayNames(Formats::Width::Abbreviated);
    for (int i = 0; i < 7; ++i) {
        // Names are taken from the dates of the first row, so the headings follow whichever
        // weekday the grid starts on. Subtracting 1 turns the weekday number into a list index.
        const QString name = names.value(calendar_.weekday(dayAt(0, i)) - 1);
        plan_.addText(QStringLiteral("weekday"), {}, name, style(12), layout_.cellW - 20,
                      {i * layout_.cellW + 12, 8}, Anchor::topLeft, palette_.quiet, 1);
    }
}

void MonthDrawing::lines()
{
    const qreal width = size_.width();
    plan_.lines.moveTo(0, 27.5);
    plan_.lines.lineTo(width, 27.5);
    // Whole points plus a half, so each hairline covers one row of pixels.
    for (int r = 1; r < layout_.rows; ++r) {
        // For a page 760 high with 5 rows, cellH is 146.4, so the first line falls at 174.4,
        // rounded to 174 and drawn at 174.5.
        const qreal y = std::round(MonthPage::strip + r * layout_.cellH) + 0.5;
        plan_.lines.moveTo(0, y);
        plan_.lines.lineTo(width, y);
    }
    for (int c = 1; c < 7; ++c) {
        const qreal x = std::round(c * layout_.cellW) + 0.5;
        plan_.lines.moveTo(x, MonthPage::strip);
        plan_.lines.lineTo(x, size_.height());
    }
    plan_.lineColor = palette_.ink;
    plan_.lineOpacity = 0.07;
}

// A band runs over the row's consecutive days in one place, with the place's name.
void MonthDrawing::bands(int row)
{
    int column = 0;
    while (column < 7) {
        const auto here = place(dayAt(row, column));
        if (!here) {
            ++column;
            continue;
        }
        int end = column;
        // Stops at the last column, so a trip running into the next week gets a new band there,
        // with its name again. A trip on columns 3 to 5 gives one band, and the scan resumes at
        // column 6.
        while (end < 6 && place(dayAt(row, end + 1)) == here)
            ++end;
        band(row, column, end, here->name);
        column = end + 1;
    }
}

void MonthDrawing::band(int row, int from, int to, const QString& name)
{
    // Leaves 4 points free at both ends: with cells 100 wide, columns 3 to 5 give x 304 and width
    // 292. It spans 32 to 52 below the row's top, just under the day number.
    const QRectF area(from * layout_.cellW + 4, rowY(row) + 32, (to - from + 1) * layout_.cellW - 8, 20);
    plan_.addFill({QStringLiteral("band"), key(dayAt(row, from)), Fill::Shape::rounded, area, 6, PagePlan::tripColor,
                   PagePlan::tripOpacity(palette_.isNight), palette_.paper});
    plan_.addText(QStringLiteral("place"), key(dayAt(row, from)), name, style(12, Face::italic),
                  area.width() - 12, {area.x() + 8, area.center().y()}, Anchor::leadingCentre, palette_.quiet, 1);
}

void MonthDrawing::cell(int row, int column)
{
    // Days outside the month are drawn too, only fainter.
    const Date day = dayAt(row, column);
    const qreal cellX = column * layout_.cellW;
    const qreal y = rowY(row);
    const DayCalendar::Components date = calendar_.components(day);
    const bool inMonth = date.month == shownMonth_;
    const bool past = day < today_;
    // The first of a neighbouring month carries the month's name, to mark where the numbering
    // restarts.
    const QString label = !inMonth && date.day == 1 ? Formats::current().formatSkeleton(day, QStringLiteral("MMMd"))
                                                    : QString::number(date.day);
    if (day == today_) {
        today(day, cellX, y, label);
    } else {
        const Rgb color = !inMonth || past ? palette_.quiet : palette_.ink;
        plan_.addText(QStringLiteral("day"), key(day), label, style(15), layout_.cellW - 20, {cellX + 12, y + 8},
                      Anchor::topLeft, color, inMonth ? 1 : 0.45);
    }
    // The month is tested before the past, so an earlier day outside the month gets 0.4 and not
    // 0.6. Today inside the month keeps full strength.
    content(day, cellX, y, !inMonth ? 0.4 : past ? 0.6 : 1.0);
}

void MonthDrawing::today(Date day, qreal cellX, qreal y, const QString& label)
{
    // Begins one point in from the left and top, where the hairlines run.
    const QRectF cell(cellX + 1, y + 1, layout_.cellW - 1, layout_.cellH - 1);
    // On a trip day the tint lies over the band, so only then is its ground unknown.
    const std::optional<Rgb> ground = place(day) ? std::nullopt : std::optional(palette_.paper);
    plan_.addFill({QStringLiteral("today"), key(day), Fill::Shape::rect, cell, 0, phase_.color(),
                   palette_.isNight ? 0.08 : 0.05, ground});
    const Rgb accent = phase_.accent(palette_);
    plan_.addFill({QStringLiteral("dot"), key(day), Fill::Shape::ellipse, QRectF(cellX + 12, y + 16, 5, 5), 0, accent, 1,
                   std::nullopt});
    // The number starts at 22 instead of 12 to clear the dot, which ends at 17, and its width
    // shrinks by the same 10 points.
    plan_.addText(QStringLiteral("day"), key(day), label, style(15, Face::semibold), layout_.cellW - 30,
                  {cellX + 22, y + 8}, Anchor::topLeft, accent, 1);
}

// The first all-day title, then as many news items as the cell has room for, then how many
// more there are.
void MonthDrawing::content(Date day, qreal cellX, qreal rowTop, double factor)
{
    // A day with nothing filed gives an empty entry, which adds no text.
    const Almanac::Day entry = almanac_.days().value(key(day));
    const auto here = place(day);
    const qreal bottom = rowTop + layout_.cellH;
    // On a trip day the text starts at 56, below the band that ends at 52; otherwise it takes the
    // band's space.
    qreal y = rowTop + (here ? 56 : 32);
    const QString name = key(day);
    if (!entry.quiet.isEmpty() && y + 16 < bottom) {
        plan_.addText(QStringLiteral("quiet"), name, entry.quiet.first(), style(11, Face::italic),
                      layout_.cellW - 20, {cellX + 12, y}, Anchor::topLeft, palette_.quiet, factor);
        y += linePitch;
    }
    const qsizetype count = entry.news.size();
    const int lines = int((bottom - y - 4) / linePitch);
    // When the news does not all fit, one line is given up for the count. With 6 lines, 6 items
    // all show, but 8 items show 5 and "and 3 more". The floor of 0 matters in low cells, where
    // lines can be 0 or negative.
    const qsizetype shown = lines >= count ? count : std::max(lines - 1, 0);
    // Trip times are written in the place's zone, matching the local day the almanac filed them
    // under: 09:00 in Tokyo is 01:00 in Berlin in winter.
    const std::optional<QTimeZone> zone = here ? std::optional(here->zone) : std::nullopt;
    for (qsizetype i = 0; i < shown; ++i) {
        const Almanac::Item& item = entry.news[i];
        // The time has the 36 points from 12 to 48, where the title begins; the title's width
        // leaves 8 points free at the cell's right edge.
        plan_.addText(QStringLiteral("time"), name, TimeText::brief(item.start, zone), style(11), 36,
                      {cellX + 12, y + 2}, Anchor::topLeft, palette_.quiet, factor);
        plan_.addText(QStringLiteral("title"), name, item.title, style(13), layout_.cellW - 56, {cellX + 48, y},
                      Anchor::topLeft, item.ink.color(palette_.isNight), factor);
        y += linePitch;
    }
    if (shown < count)
        plan_.addText(QStringLiteral("more"), name, QStringLiteral("and %1 more").arg(count - shown), style(11),
                      layout_.cellW - 56, {cellX + 48, y + 1}, Anchor::topLeft, palette_.quiet, factor);
}

} // namespace

PagePlan MonthPage::draw(Date month, const Almanac& almanac, Date now, QSizeF size, qreal scale)
{
    // The drawing refers to the almanac without copying it, which is sound because it lives only
    // for this statement.
    return MonthDrawing(month, almanac, now, size, scale).draw();
}
