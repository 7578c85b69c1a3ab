/*
 * Converts repeat rules between libical's struct and RecurrenceRule, and prepares a rule's end for
 * libical's iterator. Reading copies the lists of days, weeks, months and positions up to their
 * end marker; writing builds RRULE text and has libical parse it into a struct. An UNTIL passes
 * through a WallZone in both directions, so the zone given must be that of the series. No state is
 * kept between calls.
 */
#include "platform/calendarstore/ical_rules.h"

#include <QStringList>

namespace IcalRules {
namespace {

// libical closes a list with ICAL_RECURRENCE_ARRAY_MAX, but the size bounds the loop as well, for
// an array filled to its end. A list the rule does not use begins with the marker and comes out
// empty.
QList<int> listOf(const short* values, int size)
{
    QList<int> found;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        found.append(values[i]);
    return found;
}

// The mapping loses detail: an hourly rule comes out as daily and would be written back as
// FREQ=DAILY, so expansion has to work from libical's own rule.
RecurrenceRule::Frequency frequencyOf(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_WEEKLY_RECURRENCE: return RecurrenceRule::Frequency::Weekly;
    case ICAL_MONTHLY_RECURRENCE: return RecurrenceRule::Frequency::Monthly;
    case ICAL_YEARLY_RECURRENCE: return RecurrenceRule::Frequency::Yearly;
    default: return RecurrenceRule::Frequency::Daily; // and anything more often than daily
    }
}

const char* frequencyName(RecurrenceRule::Frequency frequency)
{
    switch (frequency) {
    case RecurrenceRule::Frequency::Daily: return "DAILY";
    case RecurrenceRule::Frequency::Weekly: return "WEEKLY";
    case RecurrenceRule::Frequency::Monthly: return "MONTHLY";
    case RecurrenceRule::Frequency::Yearly: return "YEARLY";
    }
    return "WEEKLY";
}

// An empty list gives an empty string, which toIcal takes as the sign to leave the part out.
QString joined(const QList<int>& values)
{
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return parts.join(u',');
}

// Days count from 1 for Sunday; a number outside 1 to 7 is clamped so the index stays inside the
// table. Day 2 with week -1 gives "-1MO", the last Monday, and with week 0 plain "MO".
QString dayName(const RecurrenceRule::DayOfWeek& day)
{
    static const char* names[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    const int index = std::clamp(day.dayOfTheWeek, 1, 7) - 1;
    return (day.weekNumber ? QString::number(day.weekNumber) : QString()) + QLatin1String(names[index]);
}

QString untilText(Date endDate, const WallZone& zone, bool isDate)
{
    if (isDate) {
        const icaltimetype day = zone.toWall(endDate, true);
        return QString::asprintf("%04d%02d%02d", day.year, day.month, day.day);
    }
    if (!zone.isFloating()) {
        // Rounded down because the text holds whole seconds; a plain cast would move times before
        // 1970 later.
        const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(std::floor(endDate.unix())), QTimeZone::utc());
        return utc.toString(u"yyyyMMdd'T'HHmmss'Z'");
    }
    const icaltimetype wall = zone.toWall(endDate, false);
    return QString::asprintf("%04d%02d%02dT%02d%02d%02d", wall.year, wall.month, wall.day,
                             wall.hour, wall.minute, wall.second);
}

} // namespace

RecurrenceRule fromIcal(const icalrecurrencetype& rule, const WallZone& zone)
{
    RecurrenceRule found;
    found.frequency = frequencyOf(rule.freq);
    found.interval = std::max<int>(rule.interval, 1);
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        found.daysOfTheWeek.append({int(icalrecurrencetype_day_day_of_week(rule.by_day[i])),
                                    icalrecurrencetype_day_position(rule.by_day[i])});
    found.daysOfTheMonth = listOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    found.daysOfTheYear = listOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    found.weeksOfTheYear = listOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE);
    found.monthsOfTheYear = listOf(rule.by_month, ICAL_BY_MONTH_SIZE);
    found.setPositions = listOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    // COUNT is tested first, so a rule with both keeps its count and loses its UNTIL.
    if (rule.count > 0) {
        found.recurrenceEnd = RecurrenceRule::End{std::nullopt, rule.count};
    } else if (!icaltime_is_null_time(rule.until)) {
        icaltimetype until = rule.until;
        const bool utc = icaltime_is_utc(until);
        // Whether it is UTC has to be read before this, since clearing the zone loses it. The bare
        // clock fields are then read in the WallZone chosen below.
        until.zone = nullptr;
        const Date end = utc ? WallZone::utc(zone.local()).toDate(until) : zone.toDate(until);
        found.recurrenceEnd = RecurrenceRule::End{end, 0};
    }
    return found;
}

// The text looks like FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10. Parsing it leaves unused fields
// at libical's own defaults, so none has to be set by hand.
icalrecurrencetype toIcal(const RecurrenceRule& rule, const WallZone& zone, bool isDate)
{
    QStringList parts{QStringLiteral("FREQ=") + QLatin1String(frequencyName(rule.frequency))};
    if (rule.interval > 1)
        parts.append(QStringLiteral("INTERVAL=%1").arg(rule.interval));
    QStringList days;
    for (const auto& day : rule.daysOfTheWeek)
        days.append(dayName(day));
    const std::pair<const char*, QString> lists[] = {
        {"BYDAY=", days.join(u',')},
        {"BYMONTHDAY=", joined(rule.daysOfTheMonth)},
        {"BYYEARDAY=", joined(rule.daysOfTheYear)},
        {"BYWEEKNO=", joined(rule.weeksOfTheYear)},
        {"BYMONTH=", joined(rule.monthsOfTheYear)},
        {"BYSETPOS=", joined(rule.setPositions)},
    };
    for (const auto& [name, values] : lists) {
        if (!values.isEmpty())
            parts.append(QLatin1String(name) + values);
    }
    // An end date wins over a count, because an RRULE may not carry both.
    if (rule.recurrenceEnd && rule.recurrenceEnd->endDate)
        parts.append(QStringLiteral("UNTIL=") + untilText(*rule.recurrenceEnd->endDate, zone, isDate));
    else if (rule.recurrenceEnd && rule.recurrenceEnd->occurrenceCount > 0)
        parts.append(QStringLiteral("COUNT=%1").arg(rule.recurrenceEnd->occurrenceCount));
    return icalrecurrencetype_from_string(parts.join(u';').toUtf8().constData());
}

icalrecurrencetype withWallUntil(icalrecurrencetype rule, const WallZone& zone, bool isDate)
{
    if (icaltime_is_null_time(rule.until))
        return rule;
    icaltimetype until = rule.until;
    const bool utc = icaltime_is_utc(until);
    until.zone = nullptr;
    if (!utc && bool(until.is_date) == isDate) {
        rule.until = until;
        return rule;
    }
    if (until.is_date && !isDate) {
        // A day as the end of a timed series: the whole day counts.
        until.is_date = 0;
        until.hour = 23;
        until.minute = 59;
        until.second = 59;
        rule.until = until;
        return rule;
    }
    const Date end = utc ? WallZone::utc(zone.local()).toDate(until) : zone.toDate(until);
    // A UTC end of 17:00 in a zone one hour ahead becomes 18:00; for day events only the date is
    // kept.
    rule.until = zone.toWall(end, isDate);
    return rule;
}

} // namespace IcalRules
