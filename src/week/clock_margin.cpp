/*
 * Paints the hour labels beside the grid and the clock tags in the corner above them. Both turn an
 * optional day key into a day through L.focusDay(), once for the day in focus and once for the one
 * before, and give RollingText the two texts with the roll between them. Whatever concerns the
 * second clock appears only while L.second is set.
 */
#include "week/clock_margin.h"

#include "base/formats.h"
#include "core/time_text.h"
#include "ui/colors.h"
#include "ui/text_style.h"
#include "week/rolling_text.h"
#include "week/week_paint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double mainColumn = 40; // the main labels end 8 points left of the first column
constexpr double nowRoom = 11;    // hour labels this close to the now line give way to it

TextStyle hourStyle()
{
    return TextStyle::system(10).tabular();
}

TextStyle tagStyle()
{
    return TextStyle::system(10, QFont::Medium);
}

} // namespace

double ClockMargin::secondWidth()
{
    // Worked out on the first call and kept, so a later change in WeekMetrics::second() would not
    // show here.
    static const double width = WeekMetrics::second() - 4;
    return width;
}

bool ClockMargin::hidesHour(int h) const
{
    // With today out of view no label has to give way.
    if (!L.todayIndex || !L.visible.contains(*L.todayIndex))
        return false;
    // Compared in points, not minutes, so the grid's scale decides how many minutes count as
    // close: a label 10 away is hidden, one 11 away stays.
    return std::abs(L.y(h * 60.0) - L.y(L.nowMinute)) < nowRoom;
}

void ClockMargin::paint(QPainter& painter) const
{
    const int d = L.focusDay(focus);
    const int left = L.focusDay(was);
    const TextStyle style = hourStyle();
    const QColor quiet = qColor(pal.quiet);
    // The end hour gets its label too, and h % 24 turns a closing 24 into 0.
    for (int h = L.startHour; h <= L.endHour; ++h) {
        if (hidesHour(h))
            continue;
        // Lifted by half the line height, so the label's middle lies on its hour.
        const double y = L.y(h * 60.0) - style.height() / 2;
        WeekPaint::lineRight(painter, style, quiet, L.axis - 8, y, mainColumn, TimeText::hour(h % 24, true));
        if (L.second)
            RollingText { L.secondMark(h, left), L.secondMark(h, d), roll }
                .drawRight(painter, style, WeekPaint::faded(quiet, 0.7), secondWidth(), y, secondWidth());
    }
}

QString ClockCorner::mainTag(std::optional<int> key) const
{
    return L.zoneTag(L.focusDay(key));
}

QString ClockCorner::mainHelp() const
{
    // value() gives a default zone instead of failing when there is no entry for the day.
    const QTimeZone zone = L.zones.value(L.focusDay(focus));
    return QStringLiteral("The hours are on ") + Formats::current().zoneName(zone)
        + (L.clocksVary() ? QStringLiteral(", for the day under the pointer.") : QStringLiteral("."));
}

QString ClockCorner::secondTag(std::optional<int> key) const
{
    if (!L.second)
        return {};
    if (L.second->home)
        return QStringLiteral("Home");
    // The abbreviation is asked for on the focused day, because daylight saving can change it
    // within a week.
    return L.second->zone.abbreviation(L.days.value(L.focusDay(key)).toQDateTime());
}

QString ClockCorner::secondHelp() const
{
    if (!L.second)
        return {};
    const QString name = Formats::current().zoneName(L.second->zone);
    return (L.second->home ? QStringLiteral("Home: ") : QStringLiteral("Second clock: ")) + name
        + QStringLiteral(". Change it in Settings › Week.");
}

QRectF ClockCorner::mainRect() const
{
    // The centre lies at axis - 28, so a box 40 wide ends at axis - 8, in line with the hour
    // labels' right edge.
    return WeekPaint::centred(L.axis - 48 + 20, 14, mainColumn, tagStyle().height());
}

QRectF ClockCorner::secondRect() const
{
    return WeekPaint::centred(ClockMargin::secondWidth() / 2, 14, ClockMargin::secondWidth(), tagStyle().height());
}

void ClockCorner::paint(QPainter& painter) const
{
    const TextStyle style = tagStyle();
    const QColor quiet = qColor(pal.quiet);
    const QRectF main = mainRect();
    RollingText { mainTag(was), mainTag(), roll }.drawRight(painter, style, quiet, main.right(), main.top(),
                                                            main.width() + 8);
    if (L.second) {
        const QRectF second = secondRect();
        RollingText { secondTag(was), secondTag(), roll }
            .drawRight(painter, style, WeekPaint::faded(quiet, 0.7), second.right(), second.top(), second.width() + 4);
    }
}
