// The calendar legend under the grid and the fold column of wide pages.
#include "week/week_page.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/lens.h"
#include "core/titles.h"
#include "ui/colors.h"
#include "ui/day_ribbon.h"
#include "ui/shapes.h"
#include "ui/text_style.h"
#include "week/week_paint.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

// Counts the week's events by calendar shape, turns the result into a row of clickable chips below
// the grid, and paints that row and the fold column. The tally feeds the targets and the targets
// feed the painting, so a chip's place, text and click come from one calculation made anew on each
// call. Chips switch the shared lens, whose locked calendar in turn decides which chip is
// highlighted and which is kept in the list. The right end is reserved for the day ribbon, a child
// widget, and its caption.
constexpr int shownShapes = 7;
constexpr double ribbonWidth = 56;
constexpr double trailing = 16;
const QString ribbonWords = QStringLiteral("Color shows the time of day");

TextStyle chipStyle()
{
    return TextStyle::system(12, QFont::Medium);
}

TextStyle legendWords()
{
    return TextStyle::system(12);
}

// Two names are written out and the rest counted: five names give the first two followed by "+3".
// The order comes from the caller, so the names that stay visible are the ones with the most
// events.
QString chipLabel(const QStringList& names)
{
    QStringList shown;
    for (int i = 0; i < std::min<qsizetype>(2, names.size()); ++i)
        shown.append(WeekPage::shortName(names[i]));
    QString label = shown.join(QStringLiteral(", "));
    if (names.size() >= 3)
        label += QStringLiteral(" +%1").arg(names.size() - 2);
    return label;
}

} // namespace

WeekPage::Legend WeekPage::legend() const
{
    const Date end = DayCalendar::current().addingDays(inputs_.weekStart, 7);
    QList<CalendarShape> order;
    QHash<int, QHash<QString, int>> tallies;
    for (const CalEvent& e : inputs_.events) {
        // Both comparisons are strict, so an event that ends exactly as the week starts, or starts
        // exactly as it ends, is left out. One that only reaches into the week counts in full.
        if (!(e->start < end && e->end > inputs_.weekStart))
            continue;
        const CalendarShape s = inputs_.shape(e);
        // This has to be asked before the tally below, because the index operator inserts the
        // missing key. The separate list keeps first-seen order, which the hash does not.
        if (!tallies.contains(s.rawValue()))
            order.append(s);
        ++tallies[s.rawValue()][e->calendarName];
    }
    Legend legend;
    for (const CalendarShape s : order) {
        const QHash<QString, int>& byName = tallies[s.rawValue()];
        QStringList names = byName.keys();
        // The hash returns its keys in no fixed order. Sorting by name first and then stably by
        // count settles ties by name: Work 3, Home 3 and Gym 5 become Gym, Home, Work on every
        // run.
        std::sort(names.begin(), names.end());
        std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return byName[a] > byName[b]; });
        int count = 0;
        for (int n : byName)
            count += n;
        legend.entries.append({ s, names, count });
    }
    std::stable_sort(legend.entries.begin(), legend.entries.end(), [](const Legend::Entry& a, const Legend::Entry& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.names.value(0) < b.names.value(0);
    });
    if (legend.entries.size() > shownShapes) {
        // The remainder must be taken before the list is cut: ten shapes give 3 hidden and 7 kept.
        legend.hidden = int(legend.entries.size()) - shownShapes;
        legend.entries.resize(shownShapes);
    }
    const Lens& lens = Lens::shared();
    // Added after the cut, so the locked calendar keeps a chip to click even in a week without its
    // events. The list can then hold eight entries, the last with a count of 0.
    if (const auto locked = lens.locked();
        locked && std::none_of(legend.entries.cbegin(), legend.entries.cend(), [&](const Legend::Entry& e) { return e.ink == *locked; }))
        legend.entries.append({ *locked, lens.lockedNames(), 0 });
    return legend;
}

QList<WeekPage::Target> WeekPage::legendTargets()
{
    const WeekLayout& l = *layout_;
    const Legend shown = legend();
    const double top = legendTop();
    // This is the ribbon's left edge, the same sum as in placeRibbon. With a width of 1000 and a
    // caption of 160 it is 1000 - 16 - 56 - 8 - 160 = 760, and the chips stop at 748.
    const double right = width() - trailing - ribbonWidth - 8 - legendWords().width(ribbonWords);
    double x = foldWidth_ + l.axis + 4;
    QList<Target> targets;
    const TextStyle style = chipStyle();
    for (const Legend::Entry& e : shown.entries) {
        const QString label = chipLabel(e.names);
        // The 16 are 8 of padding on each side. Once the row is full the width falls to 0 instead
        // of going negative, and the chip's text has no room.
        const double w = std::min(style.width(label) + 16, std::max(0.0, right - 12 - x));
        const bool locked = Lens::shared().locked() == e.ink;
        Target t { QStringLiteral("key%1").arg(e.ink.rawValue()),
                   QRectF(x, top + legendHeight / 2 - (style.height() + 4) / 2, w, style.height() + 4), label,
                   QAccessible::Button,
                   e.names.join(QLatin1Char('\n')) + QLatin1Char('\n')
                       + (locked ? QStringLiteral("Click to show every calendar again")
                                 : QStringLiteral("Click to show only this calendar")),
                   [e] { Lens::shared().toggle(e.ink, e.names); } };
        t.hoverShape = e.ink;
        targets.append(t);
        x += w + 4;
    }
    if (shown.hidden >= 1) {
        const QString more = QStringLiteral("+%1 more").arg(shown.hidden);
        targets.append({ QStringLiteral("hidden"), QRectF(x + 4, top, legendWords().width(more), legendHeight), more,
                         QAccessible::StaticText });
        x += 4 + legendWords().width(more) + 4;
    }
    // The rest of the row up to the ribbon opens the settings, with at least 12 to hit when the
    // chips fill it. It has neither a label nor a shape, so paintLegend draws nothing for it.
    targets.append({ QStringLiteral("settings"), QRectF(x, top, std::max(12.0, right - x), legendHeight), {},
                     QAccessible::Button, QStringLiteral("Change calendar colors in Settings, or right-click an event."),
                     [this] { inputs_.onKey(); } });
    return targets;
}

void WeekPage::placeRibbon()
{
    const QDate day = DayCalendar::current().localDate(inputs_.now);
    // The ribbon is built for one local day and kept until that day changes; other calls only move
    // it. The first call finds none and builds it.
    if (!ribbon_ || day != ribbonDay_) {
        delete ribbon_;
        ribbon_ = new DayRibbon(inputs_.now, false, this);
        ribbonDay_ = day;
    }
    const double x = width() - trailing - legendWords().width(ribbonWords) - 8 - ribbonWidth;
    const int h = ribbon_->sizeHint().height();
    ribbon_->setGeometry(int(x), int(legendTop() + (legendHeight - h) / 2), int(ribbonWidth), h);
    // A child created after its parent became visible stays hidden until it is shown explicitly.
    ribbon_->show();
}

void WeekPage::paintLegend(QPainter& painter, const Palette& pal)
{
    const double top = legendTop();
    painter.fillRect(QRectF(foldWidth_, top, width() - foldWidth_, 1),
                     WeekPaint::over(qColor(pal.paper), qColor(pal.ink), 0.08));
    const TextStyle style = chipStyle();
    const auto focus = this->focus();
    for (const Target& t : legendTargets()) {
        if (!t.hoverShape) {
            // Targets without a shape are either the count of hidden shapes, which is static text
            // and drawn here, or the settings area, which stays blank.
            if (t.role == QAccessible::StaticText)
                WeekPaint::line(painter, legendWords(), qColor(pal.quiet), QPointF(t.rect.left(), t.rect.center().y() - legendWords().height() / 2),
                                t.rect.width(), t.label);
            continue;
        }
        const CalendarShape ink = *t.hoverShape;
        // Hovering another chip outranks the lens, so even the locked chip can fade. Its
        // background then drops from 0.12 to 0.12 * 0.35 = 0.042.
        const double o = !focus || *focus == ink ? 1 : 0.35;
        const QColor color = qColor(ink.color(pal.isNight));
        if (Lens::shared().locked() == ink)
            painter.fillPath(Shapes::capsule(t.rect), WeekPaint::over(qColor(pal.paper), color, 0.12 * o));
        // The offsets of 8 and 2 are half of the 16 and 4 that legendTargets adds around the text,
        // which centres it in its capsule.
        WeekPaint::line(painter, style, WeekPaint::faded(color, o), t.rect.topLeft() + QPointF(8, 2), t.rect.width() - 16,
                        t.label);
    }
    const double wordsWidth = legendWords().width(ribbonWords);
    const double wordsX = width() - trailing - wordsWidth;
    WeekPaint::line(painter, legendWords(), qColor(pal.quiet), QPointF(wordsX, top + legendHeight / 2 - legendWords().height() / 2),
                    wordsWidth, ribbonWords);
}

void WeekPage::paintFold(QPainter& painter, const Palette& pal) const
{
    // Dereferenced without a test: the caller has to make sure there is a fold, as paintEvent
    // does.
    const Fold& fold = *inputs_.fold;
    const double w = foldWidth_;
    const QColor rule = WeekPaint::over(qColor(pal.paper), qColor(pal.ink), 0.08);
    const TextStyle head = TextStyle::system(13, QFont::Medium);
    WeekPaint::line(painter, head, qColor(pal.ink), QPointF(16, headerHeight / 2 - head.height() / 2), w - 32, fold.title);
    painter.fillRect(QRectF(0, headerHeight - 1, w, 1), rule);
    painter.fillRect(QRectF(w - 1, 0, 1, height()), rule);
    const TextStyle date = TextStyle::system(11).tabular();
    const TextStyle title = TextStyle::system(13);
    const QColor ink = WeekPaint::faded(qColor(pal.ink), 0.85);
    double y = headerHeight + 12;
    for (const Fold::Day& day : fold.days) {
        // Only a line whose top is below the page ends the loop, so a line cut by the bottom edge
        // is still drawn in part.
        if (y > height())
            break;
        WeekPaint::line(painter, date, qColor(pal.quiet), QPointF(16, y), w - 32,
                        Formats::current().day(day.date, Formats::DayFields::weekdayDay));
        y += date.height() + 4;
        // A busy day lists more titles than the column is tall: those below its foot are not drawn.
        for (const CalEvent& e : day.events) {
            if (y > height())
                break;
            // The title may wrap to two lines, so the next position follows from the height the
            // call returns rather than from a fixed step.
            y += WeekPaint::lines(painter, title, ink, QPointF(16, y), w - 32, 2, Titles::clean(e->title).head) + 4;
        }
        // Together with the 4 after the last line, this puts 16 between two days, also when a day
        // has no events.
        y += 12;
    }
}
