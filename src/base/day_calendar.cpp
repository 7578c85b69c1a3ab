/*
 * Turns moments into local dates and clock times, and back. The way out adds the zone's offset at
 * the moment and splits the sum into days and seconds. The way back ends in resolve, because the
 * offset depends on the very moment being sought; its callers choose how a skipped wall time is
 * treated.
 */
#include "base/day_calendar.h"

#include "base/system_zone.h"

#include <cmath>
#include <optional>

namespace {

constexpr qint64 secondsPerDay = 86400;
// Julian day number of 1970-01-01.
constexpr qint64 unixEpochJulianDay = 2440588;

// Rounds down where C++ division cuts toward zero, so times before 1970 land on the right day: -1
// over 86400 gives -1, leaving 86399 seconds into that day.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A wall time read as if it were UTC, in seconds since 1970.
qint64 wallSeconds(QDate day, qint64 secondsIntoDay)
{
    return (day.toJulianDay() - unixEpochJulianDay) * secondsPerDay + secondsIntoDay;
}

} // namespace

// zone_ is declared before offsets_, so it is already filled when the offsets are looked up from
// it.
DayCalendar::DayCalendar(QTimeZone zone)
    : zone_(std::move(zone)), offsets_(ZoneOffsets::of(zone_))
{
}

DayCalendar DayCalendar::current()
{
    return DayCalendar(SystemZone::current());
}

int DayCalendar::secondsFromUtc(Date date) const
{
    return offsets_->at(date.unixSeconds());
}

DayCalendar::Components DayCalendar::components(Date date) const
{
    const qint64 local = date.unixSeconds() + secondsFromUtc(date);
    const qint64 days = floorDiv(local, secondsPerDay);
    const qint64 intoDay = local - days * secondsPerDay;
    const QDate day = QDate::fromJulianDay(unixEpochJulianDay + days);
    // Qt numbers Monday 1 to Sunday 7; the remainder plus one makes Sunday 1 and Saturday 7.
    return {day.year(), day.month(), day.day(), int(intoDay / 3600), int(intoDay / 60 % 60),
            int(intoDay % 60), day.dayOfWeek() % 7 + 1};
}

QDate DayCalendar::localDate(Date date) const
{
    const qint64 local = date.unixSeconds() + secondsFromUtc(date);
    return QDate::fromJulianDay(unixEpochJulianDay + floorDiv(local, secondsPerDay));
}

Date DayCalendar::startOfDay(Date date) const
{
    return startOfDay(localDate(date));
}

Date DayCalendar::startOfDay(QDate day) const
{
    return resolve(day, 0, Gap::FirstMomentAfter);
}

int DayCalendar::daysBetween(Date from, Date to) const
{
    // Counts dates, not hours: 23:59 to 00:01 is one day, and a day of 23 or 25 hours still counts
    // as one.
    return int(localDate(from).daysTo(localDate(to)));
}

Date DayCalendar::date(int year, int month, int day, int hour, int minute, int second) const
{
    const QDate first = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    // Negative times borrow a day: minute -30 is -1800 seconds, which gives day -1 and 84600
    // seconds, 23:30 the evening before.
    const qint64 extraDays = floorDiv(seconds, secondsPerDay);
    return resolve(first.addDays(extraDays), int(seconds - extraDays * secondsPerDay),
                   Gap::FirstMomentAfter);
}

Date DayCalendar::settingTime(Date day, int hour, int minute, int second) const
{
    const Components c = components(day);
    return date(c.year, c.month, c.day, hour, minute, second);
}

Date DayCalendar::addingDays(Date date, int days) const
{
    return keepingWallTime(date, localDate(date).addDays(days));
}

Date DayCalendar::addingMonths(Date date, int months) const
{
    return keepingWallTime(date, localDate(date).addMonths(months));
}

Date DayCalendar::keepingWallTime(Date date, QDate day) const
{
    const Components c = components(date);
    // resolve works in whole seconds, so the fraction is set aside here and added back to its
    // result.
    const double fraction = date.unix() - std::floor(date.unix());
    const int intoDay = c.hour * 3600 + c.minute * 60 + c.second;
    return resolve(day, intoDay, Gap::ShiftByLength) + fraction;
}

Date DayCalendar::resolve(QDate day, int secondsIntoDay, Gap rule) const
{
    const qint64 wall = wallSeconds(day, secondsIntoDay);
    auto offsetAt = [this](qint64 unix) { return offsets_->at(unix); };
    // Offsets well before and after cover every transition near this wall time: no zone moves
    // by a day or more at once.
    const int before = offsetAt(wall - secondsPerDay);
    const int after = offsetAt(wall + secondsPerDay);
    // The earlier of repeated times.
    std::optional<qint64> earliest;
    // An offset counts only if it is in force at the moment it yields. In a repeated hour both
    // pass: 02:30 with offsets 7200 and 3600 gives 00:30 and 01:30 UTC, and the first is kept.
    for (int offset : {before, after, offsetAt(wall)}) {
        if (offsetAt(wall - offset) == offset && (!earliest || wall - offset < *earliest))
            earliest = wall - offset;
    }
    if (earliest)
        return Date::fromUnix(double(*earliest));

    // The wall time falls in a gap: with the offset from before it, the moment lands past the
    // transition, `after - before` later on the clock.
    qint64 past = wall - before;
    if (rule == Gap::ShiftByLength)
        return Date::fromUnix(double(past));
    // Halves the span while prior keeps the old offset and past does not, until past is the first
    // second after the change. For 02:30 skipped between 3600 and 7200, the search runs from 00:30
    // to 01:30 UTC and ends at 01:00, which is 03:00 local.
    qint64 prior = wall - after;
    while (past - prior > 1) {
        const qint64 middle = prior + (past - prior) / 2;
        (offsetAt(middle) == before ? prior : past) = middle;
    }
    return Date::fromUnix(double(past));
}
