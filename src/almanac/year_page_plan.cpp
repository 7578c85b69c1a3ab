/*
 * Turns one year into a plan of texts and fills, adding to the plan and leaving the painting to
 * others. YearPage::draw makes one YearDrawing, whose constructor first works out what the whole
 * page shares, such as the palette, the start of today and the colour of a band over paper. Its
 * draw then goes through the months, each adding its heading, its trip bands and its days in that
 * order. A day is known by its index, 0 for the first of the month, and that one number gives its
 * date, its grid row and its column.
 */
#include "almanac/year_page.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/ink.h"
#include "core/palette.h"
#include "core/sky.h"
#include "core/week_start.h"

#include <algorithm>

namespace {

using Anchor = PagePlan::Anchor;
using Face = PagePlan::Face;
using Fill = PagePlan::Fill;
using Month = YearPage::Month;

// Both styles are built on the first call and kept, so the reference stays good for the rest of
// the run.
const TextStyle& titleStyle(bool current)
{
    // Noto Serif has no semibold: its bold stands nearest.
    static const TextStyle regular = TextStyle::serif(17);
    static const TextStyle strong = TextStyle::serif(17, QFont::DemiBold);
    return current ? strong : regular;
}

// One year drawn into a plan, month by month.
class YearDrawing {
public:
    // Members are set in the order they are declared, not the order written here: today_ reads
    // calendar_, and bandGround_ reads palette_, so those two must stay declared ahead of them.
    YearDrawing(int year, const Almanac& almanac, Date now, QSizeF size, qreal scale)
        : year_(year)
        , almanac_(almanac)
        , now_(now)
        , layout_{size}
        , palette_(Palette::at(now))
        , phase_(Sky::phase(Sky::minuteOfDay(now), Sky::sunTimes(now)))
        , today_(calendar_.startOfDay(now))
        , bandGround_(mixed(PagePlan::tripColor, PagePlan::tripOpacity(palette_.isNight), palette_.paper))
        , plan_(size, scale)
    {
        plan_.paper = palette_.paper;
    }

    // The plan gathers in a member, so a drawing serves for one call; a second would add all
    // twelve months again.
    PagePlan draw()
    {
        for (int number = 1; number <= 12; ++number)
            month(Month(year_, number));
        return plan_;
    }

private:
    // This text finds a day in the almanac's days and the itinerary's byDay, and also marks the
    // day's fills and texts in the plan.
    [[nodiscard]] QString key(Date day) const { return Itinerary::key(day, calendar_); }
    // Grid row and column of the month's day `index` (0 for the first).
    [[nodiscard]] static int row(const Month& month, int index) { return (index + month.lead) / 7; }
    // With a lead of 3, index 4 gives 7, so the fifth day opens row 1 at column 0. With a lead of
    // 6, index 30 gives 36, which is row 5, the last of the six.
    [[nodiscard]] static int column(const Month& month, int index) { return (index + month.lead) % 7; }

    void month(const Month& month);
    void header(const Month& month, const QStringList& places);
    void band(const Month& month, const Itinerary::Stretch& trip);
    void day(const Month& month, int index);

    int year_;
    // Held by reference: the almanac must outlive the drawing, which holds in YearPage::draw,
    // where the drawing lasts for one expression.
    const Almanac& almanac_;
    Date now_;
    YearPage::Layout layout_;
    DayCalendar calendar_ = DayCalendar::current();
    Palette palette_;
    Sky::Phase phase_;
    Date today_;
    Rgb bandGround_; // a band's colour laid on the paper
    PagePlan plan_;
};

// Days are added after the bands, since a number or a dot can lie on a band.
void YearDrawing::month(const Month& month)
{
    const QList<Itinerary::Stretch> trips = almanac_.itinerary().trips(month.first, month.last);
    header(month, YearPage::placeNames(trips));
    for (const Itinerary::Stretch& trip : trips)
        band(month, trip);
    for (int i = 0; i < month.length; ++i)
        day(month, i);
}

// The name, the places line and the weekday letters.
void YearDrawing::header(const Month& month, const QStringList& places)
{
    const QPointF origin = layout_.origin(month.number);
    const qreal cells = 7 * layout_.cellWidth();
    const qreal block = layout_.blockWidth();
    // The year is compared too, so the same month of another year is not marked as current.
    const bool current = calendar_.components(now_).year == year_ && calendar_.components(now_).month == month.number;
    const QString name = Formats::current().monthNames(Formats::Width::Wide).value(month.number - 1);
    // On a page 1048 wide a block is 250 and its seven cells 222. The name may take all 222 when
    // it stands alone, but 137.5 beside places, which get 117 ending at the cells' right edge.
    plan_.addText(QStringLiteral("month"), {}, name, titleStyle(current), places.isEmpty() ? cells : 0.55 * block,
                  origin, Anchor::topLeft, current ? phase_.accent(palette_) : palette_.ink, 1);
    if (!places.isEmpty())
        plan_.addText(QStringLiteral("places"), {}, places.join(QStringLiteral(", ")), PagePlan::style(12, Face::italic),
                      cells - 0.42 * block, {origin.x() + cells, origin.y() + 4}, Anchor::topRight, palette_.quiet, 1);
    const QStringList letters = Formats::current().weekdayNames(Formats::Width::Narrow);
    const Date start = weekStart(month.first);
    for (int c = 0; c < 7; ++c) {
        // Weekdays count from 1 and the list from 0. Starting from the week that holds the first
        // of the month puts the letters in the same order as the columns.
        const QString letter = letters.value(calendar_.weekday(calendar_.addingDays(start, c)) - 1);
        plan_.addText(QStringLiteral("letter"), {}, letter, PagePlan::style(10), layout_.cellWidth(),
                      {origin.x() + (c + 0.5) * layout_.cellWidth(), origin.y() + 30}, Anchor::topCentre,
                      palette_.quiet, 0.8);
    }
}

// One rounded band for each grid row the trip's days in this month cover.
void YearDrawing::band(const Month& month, const Itinerary::Stretch& trip)
{
    // The trip is cut to this month, with both ends as day indexes. One from 28 March to 3 April
    // covers 27 to 30 on March's grid and 0 to 2 on April's.
    int from = calendar_.daysBetween(month.first, std::max(month.first, trip.from));
    const int to = calendar_.daysBetween(month.first, std::min(month.last, trip.to));
    const qreal height = layout_.cellHeight();
    // Each pass takes the days that share a row. With a lead of 3, a trip over indexes 2 to 10
    // gives one band for 2 to 3 and another for 4 to 10.
    while (from <= to) {
        int end = from;
        while (end < to && row(month, end + 1) == row(month, from))
            ++end;
        const QRectF first = layout_.cell(month.number, row(month, from), column(month, from));
        // A margin of 1 is left on every side, so three days in cells 30 wide make a band of 88.
        const QRectF area(first.x() + 1, first.y() + 1, (end - from + 1) * layout_.cellWidth() - 2, height - 2);
        plan_.addFill({QStringLiteral("band"), key(calendar_.addingDays(month.first, from)), Fill::Shape::rounded, area,
                       std::min(0.5 * height, 8.0), PagePlan::tripColor, PagePlan::tripOpacity(palette_.isNight),
                       palette_.paper});
        from = end + 1;
    }
}

void YearDrawing::day(const Month& month, int index)
{
    const Date date = calendar_.addingDays(month.first, index);
    const QString name = key(date);
    const QRectF cell = layout_.cell(month.number, row(month, index), column(month, index));
    const QPointF centre(cell.center().x(), cell.top() + 0.45 * cell.height());
    const QString number = QString::number(index + 1);
    const qreal width = layout_.cellWidth();
    // Today returns early: it gets its disc and number, but no dot even when it has news.
    if (date == today_) {
        // In a cell 30 wide and 15 high the radius is 6.3 and the centre lies 6.75 down, so the
        // disc keeps inside the cell, from 0.45 to 13.05.
        const qreal radius = 0.42 * std::min(cell.height(), cell.width());
        plan_.addFill({QStringLiteral("disc"), name, Fill::Shape::ellipse,
                       QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 0, phase_.color(), 1,
                       std::nullopt});
        plan_.addText(QStringLiteral("day"), name, number, PagePlan::style(11, Face::semibold), width, centre,
                      Anchor::centre, phase_.wantsInk ? Ink::ink : Rgb{1, 1, 1, 1}, 1);
        return;
    }
    // Both dates are starts of days, so a day fades once it is wholly past. A past day without
    // news ends at 0.8 × 0.45 = 0.36.
    const double opacity = date < today_ ? 0.45 : 1.0;
    const auto found = almanac_.days().constFind(name);
    if (found == almanac_.days().cend() || found->news.isEmpty()) {
        plan_.addText(QStringLiteral("day"), name, number, PagePlan::style(11), width, centre, Anchor::centre,
                      palette_.quiet, 0.8 * opacity);
        return;
    }
    plan_.addText(QStringLiteral("day"), name, number, PagePlan::style(11, Face::semibold), width, centre,
                  Anchor::centre, palette_.ink, opacity);
    const Date start = found->news.first().start;
    // The sky is taken at the start of the day's first news, not at the current moment, so dots
    // differ in colour from day to day.
    const Sky::Phase then = Sky::phase(Sky::minuteOfDay(start), Sky::sunTimes(start));
    const bool onBand = almanac_.itinerary().byDay.contains(name);
    plan_.addFill({QStringLiteral("dot"), name, Fill::Shape::ellipse, QRectF(centre.x() - 1.6, centre.y() + 7.5, 3.2, 3.2),
                   0, then.color(), opacity, onBand ? bandGround_ : palette_.paper});
}

} // namespace

QStringList YearPage::placeNames(const QList<Itinerary::Stretch>& trips)
{
    QStringList names;
    for (const Itinerary::Stretch& trip : trips) {
        // Searching the list itself keeps the order of first coming: Tokyo, Lisbon, Tokyo gives
        // Tokyo, Lisbon.
        if (!names.contains(trip.place.name))
            names.append(trip.place.name);
    }
    return names;
}

PagePlan YearPage::draw(int year, const Almanac& almanac, Date now, QSizeF size, qreal scale)
{
    return YearDrawing(year, almanac, now, size, scale).draw();
}
