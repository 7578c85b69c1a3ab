/*
 * Answers what the views ask of a week page once it is laid out. The constructor leaves the whole
 * computation to WeekBuild, and the member queries after it read the results without changing
 * them. Conversions between dates and minutes take the day's own calendar and start from
 * calendars_ and starts_, so each column keeps its own zone. The identity strings at the end join
 * an event id or day key with whatever tells apart several shapes of the same event or day.
 */
#include "week/layout/week_layout.h"

#include "base/formats.h"
#include "core/time_text.h"
#include "week/layout/week_build.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Halfway through a day: a zone's abbreviation and offset there name the day's clock.
constexpr double midday = 43200;

QDateTime utcAt(Date date)
{
    return date.toQDateTime();
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

double WeekMetrics::second()
{
    // Read at the first call and then kept, so the width stays the same for the rest of the run.
    static const double width = TimeText::is24h() ? 38 : 44;
    return width;
}

WeekLayout::WeekLayout(const Input& input)
{
    WeekBuild(*this, input).run();
}

int WeekLayout::clamped(int day) const
{
    // Needs at least one day: with an empty list the upper bound would be -1, below the lower,
    // which std::clamp does not allow.
    return std::clamp(day, 0, int(days.size()) - 1);
}

double WeekLayout::minute(Date date, int day) const
{
    const int i = clamped(day);
    const DayCalendar& zc = calendars_[i];
    const int whole = zc.daysBetween(starts_[i], date);
    // Each whole day counts as 1440 minutes even when a clock change makes it shorter or longer. A
    // date on the next day at clock minute 90 gives 1530, and a date before the day gives a
    // negative number.
    return whole * 1440.0 + WeekBuild::clockMinute(zc, date);
}

Date WeekLayout::date(int day, double minute) const
{
    const int i = clamped(day);
    const DayCalendar& zc = calendars_[i];
    const double t = std::round(minute);
    // Floor, not truncation, keeps the remainder within 0 to 1439 for negative minutes: -30 gives
    // k = -1 and r = 1410, so 23:30 the day before, while 1500 gives 01:00 the day after.
    const double k = std::floor(t / 1440);
    const int r = int(t - k * 1440);
    const Date d = zc.addingDays(starts_[i], int(k));
    return zc.settingTime(d, r / 60, r % 60);
}

int WeekLayout::dayKey(int day) const
{
    return dayKeyOf(days[clamped(day)]);
}

int WeekLayout::dayKeyOf(Date day)
{
    // Rounding absorbs a midnight that is not a whole multiple of 86400 seconds: one two hours
    // early divides to 99.92 and still gives 100.
    return int(std::round(day.secondsSinceReference() / 86400));
}

int WeekLayout::dayAtX(double x) const
{
    // Column positions leave out the hour margin, so axis comes off first. An x inside the margin
    // falls to the first column, and one past the last column gives the last day.
    for (int i = 0; i < columns.size(); ++i) {
        if (x - axis < columns[i].x + columns[i].w)
            return i;
    }
    return int(days.size()) - 1;
}

double WeekLayout::bandHeight() const
{
    const int rows = bandRows + (trips.isEmpty() ? 0 : 1);
    // Two bar rows and a trip row make 3 * 24 + 4 = 76; with no rows the 4 points of padding go
    // too.
    return rows == 0 ? 0 : rows * 24 + 4;
}

double WeekLayout::y(double minute) const
{
    // Not clamped, so minutes before startHour land above the 8 points of top padding. With
    // startHour 8 and hourHeight 50, minute 540 gives 58.
    return (minute - startHour * 60) / 60 * hourHeight + 8;
}

QString WeekLayout::zoneTag(int day) const
{
    const int i = clamped(day);
    return zones[i].abbreviation(utcAt(days[i] + midday));
}

bool WeekLayout::clocksVary() const
{
    // Both parts of the key matter: when the second clock changes on its own, the tag stays the
    // same but the difference between the offsets does not.
    std::set<QString> keys;
    for (int i = visible.lower; i < visible.upper; ++i) {
        const QDateTime at = utcAt(days[i] + midday);
        const int secondOffset = second ? second->zone.offsetFromUtc(at) : 0;
        keys.insert(zoneTag(i) + QString::number(secondOffset - zones[i].offsetFromUtc(at)));
    }
    return keys.size() > 1;
}

int WeekLayout::focusDay(std::optional<int> key) const
{
    // A key outside the visible days is ignored, and the choice falls to today if visible, else to
    // the first visible day.
    if (key) {
        for (int i = visible.lower; i < visible.upper; ++i) {
            if (dayKey(i) == *key)
                return i;
        }
    }
    if (todayIndex && visible.contains(*todayIndex))
        return *todayIndex;
    return visible.lower;
}

QString WeekLayout::secondMark(int hour, int day) const
{
    if (!second)
        return {};
    const DayCalendar zc(second->zone);
    const DayCalendar::Components c = zc.components(date(day, hour * 60));
    // Midnight on the second clock shows the weekday that begins there instead of an hour;
    // weekdays count from 1, the list from 0.
    if (c.hour == 0 && c.minute == 0)
        return Formats::current().weekdayNames(Formats::Width::Abbreviated).value(c.weekday - 1);
    // Zones apart by a part of an hour put minutes on the mark. The 12-hour form turns 0:30 into
    // 12:30 and 13:30 into 1:30, without AM or PM.
    if (c.minute != 0) {
        if (TimeText::is24h())
            return twoDigits(c.hour) + QLatin1Char(':') + twoDigits(c.minute);
        const int twelve = c.hour % 12 == 0 ? 12 : c.hour % 12;
        return QString::number(twelve) + QLatin1Char(':') + twoDigits(c.minute);
    }
    return TimeText::hour(c.hour, true);
}

WeekLayout::Kind WeekLayout::kind(Date day, Date now)
{
    const DayCalendar cal = DayCalendar::current();
    if (cal.isSameDay(day, now))
        return Kind::today;
    if (day < cal.startOfDay(now))
        return Kind::past;
    return cal.daysBetween(now, day) == 1 ? Kind::tomorrow : Kind::later;
}

int WeekLayout::dayIndex(Date date, const QList<Date>& days, const DayCalendar& calendar)
{
    const int n = calendar.daysBetween(days.first(), date);
    // Dates outside the list go to its nearest end: of seven days, one nine days after the first
    // gives 6.
    return std::clamp(n, 0, int(days.size()) - 1);
}

QString WeekLayout::Bar::identity() const
{
    return event->id + QLatin1Char('#') + QString::number(piece);
}

QString WeekLayout::Item::identity() const
{
    return event->id + QLatin1Char('#') + QString::number(dayKey);
}

QString WeekLayout::More::identity() const
{
    return QString::number(dayKey) + QLatin1Char('-') + QString::number(qint64(y));
}

QString WeekLayout::Chip::identity() const
{
    return event->id + QLatin1Char('#') + QString::number(dayKey);
}

QString WeekLayout::Free::identity() const
{
    // A Double in its shortest decimal form, always with a fraction ("540.0").
    QString number = QString::number(from, 'g', QLocale::FloatingPointShortest);
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
        number += QStringLiteral(".0");
    return QString::number(dayKey) + QLatin1Char('-') + number;
}

QString WeekLayout::Ground::identity() const
{
    return event->id + QLatin1Char('#') + QString::number(dayKey);
}
