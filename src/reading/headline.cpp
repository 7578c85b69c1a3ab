/*
 * Builds the sentence by choosing events with a few linear scans and joining phrases about them.
 * line first asks the itinerary for a place at now and, if there is one, leaves the whole sentence
 * to travelling. Otherwise it makes a base from the event on now or the next one today, then adds
 * at most one tail: a coming trip, else the next event of the week when today has none, else a
 * later unusual one. The scans don't need a sorted list.
 */
#include "reading/headline.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "reading/timed.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double week = 604800;
// Three hours in seconds: nearer events are not worth a "Later".
constexpr double laterFrom = 10800;
constexpr int soonMinutes = 20;
constexpr int tripLookDays = 7;

QString head(const CalEvent& event)
{
    return Titles::clean(event->title).head;
}

QString weekdayName(Date date)
{
    return Formats::current().format(date, QStringLiteral("EEEE"));
}

QString monthDay(Date date)
{
    return Formats::current().formatSkeleton(date, QStringLiteral("MMMd"));
}

// The day-and-time phrase of a date, counted from today.
QString when(Date date, Date now, const DayCalendar& calendar)
{
    const QString time = TimeText::full(date);
    const int days = calendar.daysBetween(now, date);
    if (days == 0)
        return QStringLiteral("at ") + time;
    if (days == 1)
        return QStringLiteral("tomorrow at ") + time;
    // Weekday names stop at six days, because the seventh day has the same name as today.
    if (days >= 2 && days <= 6)
        return weekdayName(date) + QStringLiteral(" at ") + time;
    return monthDay(date) + QStringLiteral(" at ") + time;
}

// Whether the sentence may name the event: timed and not declined.
bool nameable(const CalEvent& event, const DayCalendar& calendar)
{
    return Timed::isTimed(event, calendar) && !event.declined();
}

// The event `better` keeps over all others, the first in the list of equals; the costlier `take`
// is asked only of an event `better` would keep over the one found so far, so a full calendar
// costs a comparison or two an event.
template <typename Better, typename Take>
const CalEvent* chosen(const QList<CalEvent>& events, Better better, Take take)
{
    const CalEvent* best = nullptr;
    for (const CalEvent& event : events)
        if ((!best || better(event, *best)) && take(event))
            best = &event;
    return best;
}

// The earliest event that passes `take`, the first in the list of equals.
template <typename Take>
const CalEvent* earliest(const QList<CalEvent>& events, Take take)
{
    return chosen(events, [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; }, take);
}

QString travelling(const Itinerary::Place& here, Date now, const QList<CalEvent>& events, const Rhythm& rhythm,
                   const Itinerary& itinerary, const DayCalendar& calendar)
{
    // Events already running are let in, and as they started earlier they win over those still to
    // come.
    const CalEvent* best = earliest(events, [&](const CalEvent& event) {
        if (event->end <= now || !nameable(event, calendar) || rhythm.isGround(event))
            return false;
        const auto there = itinerary.byDay.constFind(Itinerary::key(event->start, calendar));
        // On a day with a recorded place, an event that takes place back home is passed over
        // unless it is a flight; on a day without one, nothing is held back.
        return there == itinerary.byDay.cend() || Itinerary::flight(event) || !itinerary.isBackHome(event, *there);
    });
    QString sentence = here.name + QStringLiteral(", ") + itinerary.offsetWords(here, now) + QStringLiteral(" of home.");
    if (!best)
        return sentence;
    if ((*best)->start <= now && now < (*best)->end)
        return sentence + QStringLiteral(" Now: ") + head(*best) + QStringLiteral(" until ") + TimeText::full((*best)->end) + u'.';
    return sentence + QStringLiteral(" Next: ") + head(*best) + u' ' + when((*best)->start, now, calendar) + u'.';
}

// " Trip: Tokyo from Friday, 9 hours ahead." for the first trip day of the coming week.
std::optional<QString> tripTail(Date now, const Itinerary& itinerary, const DayCalendar& calendar)
{
    const Date today = calendar.startOfDay(now);
    Date day = today;
    // The search starts with tomorrow and includes the seventh day, and the first day with a place
    // ends it.
    for (int step = 0; step < tripLookDays; ++step) {
        day = calendar.addingDays(day, 1);
        const auto found = itinerary.byDay.constFind(Itinerary::key(day, calendar));
        if (found == itinerary.byDay.cend())
            continue;
        const int days = calendar.daysBetween(today, day);
        // A trip seven days off gets a date, since on a Friday "from Friday" could be taken for
        // today.
        const QString dayWords = days == 1 ? QStringLiteral("tomorrow")
            : days == tripLookDays         ? QStringLiteral("from ") + monthDay(day)
                                           : QStringLiteral("from ") + weekdayName(day);
        // The offset is worked out for the trip's day, not for now, as daylight saving may change
        // it in between.
        return QStringLiteral(" Trip: ") + found->name + u' ' + dayWords + QStringLiteral(", ")
            + itinerary.offsetWords(*found, day) + u'.';
    }
    return std::nullopt;
}

} // namespace

namespace Headline {

QString line(Date now, const QList<CalEvent>& events, const Rhythm& rhythm, bool /*closing*/,
             const Itinerary* itinerary)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date weekAhead = now + week;

    if (itinerary)
        if (const auto here = itinerary->place(now))
            return travelling(*here, now, events, rhythm, *itinerary, calendar);

    // The latest started of the events on now.
    const CalEvent* current = chosen(
        events, [](const CalEvent& a, const CalEvent& b) { return a->start > b->start; },
        [&](const CalEvent& event) {
            return event->start <= now && now < event->end && nameable(event, calendar) && !rhythm.isGround(event);
        });

    QString base;
    // Id of the event the base names; empty means that nothing is on or left today, which decides
    // the tail further down.
    std::optional<QString> shown;
    if (current) {
        base = QStringLiteral("Now: ") + head(*current) + QStringLiteral(" until ") + TimeText::full((*current)->end) + u'.';
        shown = (*current)->id;
    } else {
        const Date tomorrow = calendar.endOfDay(now);
        const CalEvent* found = earliest(events, [&](const CalEvent& event) {
            return event->start > now && event->start < tomorrow && nameable(event, calendar) && !rhythm.isGround(event);
        });
        if (found) {
            const CalEvent& next = *found;
            // Rounding up never gives 0 for an event still ahead: 30 seconds become "in 1 min.",
            // while 20 minutes and 10 seconds become 21 and switch to the clock time.
            const auto minutes = qint64(std::ceil((next->start - now) / 60));
            base = minutes <= soonMinutes
                ? QStringLiteral("Next: ") + head(next) + QStringLiteral(" in ") + QString::number(minutes) + QStringLiteral(" min.")
                : QStringLiteral("Next: ") + head(next) + QStringLiteral(" at ") + TimeText::full(next->start) + u'.';
            shown = next->id;
        }
    }
    if (!shown)
        base = QStringLiteral("No more events today.");

    // A trip in the coming week takes the place of any "Next" or "Later" tail.
    if (itinerary)
        if (const auto tail = tripTail(now, *itinerary, calendar))
            return base + *tail;

    if (!shown) {
        // Today has already been searched without success, so what this finds falls on a later
        // day.
        const CalEvent* coming = earliest(events, [&](const CalEvent& event) {
            return event->start > now && event->start < weekAhead && nameable(event, calendar) && !rhythm.isGround(event);
        });
        if (!coming)
            return base;
        return base + QStringLiteral(" Next: ") + head(*coming) + u' ' + when((*coming)->start, now, calendar) + u'.';
    }
    // The id test is needed because the event already named may itself be hours away: at 9:00, a
    // next event at 14:00 would otherwise be repeated as "Later". Usual events are skipped here, a
    // stricter filter than the ground test used for the base.
    const CalEvent* later = earliest(events, [&](const CalEvent& event) {
        return event->start >= now + laterFrom && event->start < weekAhead && event->id != *shown
            && nameable(event, calendar) && !rhythm.isUsual(event);
    });
    if (!later)
        return base;
    return base + QStringLiteral(" Later: ") + head(*later) + u' ' + when((*later)->start, now, calendar) + u'.';
}

// An event in progress counts if it started on this day. The rhythm is not asked, so routine
// blocks count too, and this can be true while line says there are no more events.
bool hasMore(Date today, const QList<CalEvent>& events)
{
    const DayCalendar calendar = DayCalendar::current();
    return std::any_of(events.cbegin(), events.cend(), [&](const CalEvent& event) {
        return event->end > today && calendar.isSameDay(event->start, today) && Timed::isTimed(event, calendar)
            && !event.declined();
    });
}

} // namespace Headline
