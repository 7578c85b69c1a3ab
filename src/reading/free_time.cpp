/*
 * Finds the unbooked stretches of a working day and words some of them as a message. gaps sweeps
 * one day's timed events in start order with a cursor that marks the end of the time taken so far.
 * shareText walks the days from today, hands each suitable one to gaps and stops once enough days
 * have been written or the look-ahead runs out. Working hours are read from the preferences on
 * each call to gaps.
 */
#include "reading/free_time.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/formats.h"
#include "core/prefs.h"
#include "core/time_text.h"
#include "reading/itinerary.h"
#include "reading/timed.h"
#include "reading/travel.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Time to get to an event at a place is not free.
constexpr double travelLeadIn = 1500;
constexpr int slotMinutes = 30;
constexpr int slotsPerDay = 3;
constexpr int daysOffered = 3;
constexpr double lookAhead = 1209600;

const QRegularExpression& offWords()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\b(vacation|holiday|ooo|out of office|day off|time off|pto|annual leave|parental leave|sick|travel|trip|away)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Moves a date up to the next quarter hour; on a quarter it stays as it is, seconds and all.
Date round(Date date, const DayCalendar& calendar)
{
    const auto parts = calendar.components(date);
    if (parts.minute % 15 == 0)
        return date;
    // The whole minutes are counted from the running minute, so its seconds come off again:
    // 10:07:20 gains 480 - 20 seconds and lands on 10:15:00.
    return date + double(15 - parts.minute % 15) * 60 - parts.second;
}

// A stay counts whatever its title; otherwise a whole word must match, so "trip" does but "triple"
// does not.
bool isDayOff(const CalEvent& event)
{
    if (Itinerary::isStay(event))
        return true;
    return offWords().isValid() && offWords().match(event->title).hasMatch();
}

// The abbreviation is asked for at the slot's own time, since it can change with daylight saving.
QString zoneAbbreviation(const QTimeZone& zone, Date at)
{
    return zone.abbreviation(at.toQDateTime());
}

} // namespace

namespace FreeTime {

int workStart(const Defaults& defaults)
{
    return Prefs::workStart(defaults);
}

int workEnd(const Defaults& defaults)
{
    return Prefs::workEnd(defaults);
}

int workStart()
{
    return workStart(Defaults::standard());
}

int workEnd()
{
    return workEnd(Defaults::standard());
}

QList<Gap> gaps(Date day, const QList<CalEvent>& events, Date after, int minimum)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date dayStart = calendar.startOfDay(day);
    const Date workFrom = dayStart + workStart() * 60.0;
    const Date workTo = dayStart + workEnd() * 60.0;
    const double least = minimum * 60.0;

    // One all-day event that touches the working hours and reads as time off empties the whole
    // day; other all-day events block nothing.
    for (const CalEvent& event : events)
        if (event->isAllDay && event->start < workTo && event->end > workFrom && isDayOff(event))
            return {};

    Date cursor = std::max(after, workFrom);
    QList<CalEvent> busy;
    for (const CalEvent& event : events)
        if (Timed::isTimed(event, calendar) && event->end > cursor && event->start < workTo)
            busy.append(event);
    std::stable_sort(busy.begin(), busy.end(), [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });

    QList<Gap> found;
    for (const CalEvent& event : busy) {
        // An event at a place ends the free stretch 25 minutes early: with a 14:00 start, free
        // time stops at 13:35.
        const Date free = event->start - (Travel::place(event) ? travelLeadIn : 0);
        if (free - cursor >= least)
            found.append({round(cursor, calendar), std::min(workTo, free)});
        // The later end is kept because events may overlap: after 10:00 to 12:00, a nested 10:30
        // to 11:00 must not pull the cursor back.
        cursor = std::max(cursor, event->end);
    }
    if (workTo - cursor >= least)
        found.append({round(cursor, calendar), workTo});

    // Rounding can shorten a gap below the minimum, so lengths are tested again: 10:05 to 10:40
    // passes for 30 minutes, but becomes 10:15 to 10:40 and is dropped.
    QList<Gap> result;
    for (const Gap& gap : found)
        if (gap.second - gap.first >= least)
            result.append(gap);
    return result;
}

QString shareText(const QList<CalEvent>& events, Date now, const std::optional<QTimeZone>& theirZone,
                  const Itinerary* itinerary)
{
    const DayCalendar calendar = DayCalendar::current();
    const Formats& formats = Formats::current();
    const QTimeZone ourZone = calendar.zone();
    // Zones are compared by id, so two differently named zones are both printed even when their
    // clocks agree.
    const bool twoZones = theirZone && theirZone->isValid() && theirZone->id() != ourZone.id();
    QStringList lines{QStringLiteral("Here are a few times that work for me:"), QString()};

    int written = 0;
    for (Date day = calendar.startOfDay(now); written < daysOffered && day - now <= lookAhead;
         day = calendar.addingDays(day, 1)) {
        const int weekday = calendar.weekday(day);
        if (weekday == 1 || weekday == 7)
            continue;
        if (itinerary && itinerary->byDay.contains(Itinerary::key(day, calendar)))
            continue;
        const Date dayEnd = calendar.addingDays(day, 1);
        // Overlap decides, not the start, so an event running over from the day before still
        // blocks time.
        QList<CalEvent> touching;
        for (const CalEvent& event : events)
            if (event->start < dayEnd && event->end > day)
                touching.append(event);
        // Passing now trims only today; on later days the start of work is the later of the two.
        const QList<Gap> free = gaps(day, touching, now, slotMinutes);
        if (free.isEmpty())
            continue;
        lines.append(formats.format(day, QStringLiteral("EEE, MMM d")));
        for (const Gap& gap : free.first(std::min<qsizetype>(slotsPerDay, free.size()))) {
            QString slot = QStringLiteral("   ") + TimeText::range(gap.first, gap.second) + u' '
                + zoneAbbreviation(ourZone, gap.first);
            if (twoZones) {
                const QString pattern = formats.shortTimePattern();
                slot += QStringLiteral("  (") + formats.format(gap.first, pattern, *theirZone) + QStringLiteral("–")
                    + formats.format(gap.second, pattern, *theirZone) + u' '
                    + zoneAbbreviation(*theirZone, gap.first) + u')';
            }
            lines.append(slot);
        }
        // Only a day that gave slots is counted, so skipped and full days don't use up the offer.
        ++written;
    }
    return lines.join(u'\n');
}

} // namespace FreeTime
