/*
 * Finds the stretch of days around a date for which the itinerary has a place, and picks out the
 * events that clash with being away: meetings at night in local time and things happening back
 * home. The trip function walks outward day by day, filters and sorts the events, gathers repeats
 * into groups and builds the result. The remaining methods derive ids, counts and wording from
 * that result alone.
 */
#include "reading/away.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/join_engine.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"

#include <QHash>

#include <algorithm>

namespace {

// How far a trip is followed on each side of the day asked about.
constexpr int tripReach = 60;
// Local hours that count as night: before 07:00, and from 23:00.
constexpr int morning = 7;
constexpr int lateEvening = 23;

// Repeats of a series share the calendar UID, so they fall together; the title in the key sets a
// renamed occurrence apart. Without a UID the event's own id stands in.
QString groupKey(const CalEvent& event)
{
    return event->iCalUID.value_or(event->id) + u'|' + event->title.toLower();
}

// The zone an event's time is read in: the trip's place that day, else home.
QTimeZone zoneOf(const CalEvent& event, const Itinerary& itinerary)
{
    const auto here = itinerary.place(event->start);
    return here ? here->zone : itinerary.home;
}

// Minutes past noon, so a night's times sort 23:00, 01:30, 06:45.
int nightOrder(Date start, const DayCalendar& calendar)
{
    const auto parts = calendar.components(start);
    // Shifting by 12 hours moves the day's wrap to noon: 23:00 gives 660, 01:30 gives 810 and
    // 06:45 gives 1125.
    return (parts.hour + 12) % 24 * 60 + parts.minute;
}

// The list must hold at least one event, as the first is read without a check. Groups grants that,
// since a key is only made together with its first event.
QString nightWhen(const QList<CalEvent>& events, const Itinerary& itinerary)
{
    QList<std::pair<const CalEvent*, QString>> timed;
    for (const CalEvent& event : events)
        timed.append({&event, TimeText::clock(event->start, zoneOf(event, itinerary))});
    if (timed.size() == 1) {
        const CalEvent& only = events.first();
        const QString day = Formats::current().day(only->start, Formats::DayFields::weekdayDay, zoneOf(only, itinerary));
        return day + QStringLiteral(" at ") + timed.first().second;
    }
    const QString count = QString::number(timed.size());
    // The formatted times are compared, not the instants, so a meeting at the same local time in
    // two zones counts as the same.
    const bool same = std::all_of(timed.cbegin(), timed.cend(), [&](const auto& pair) { return pair.second == timed.first().second; });
    if (same)
        return count + QStringLiteral(" times at ") + timed.first().second;
    std::stable_sort(timed.begin(), timed.end(), [&itinerary](const auto& a, const auto& b) {
        const DayCalendar calendar(zoneOf(*a.first, itinerary));
        return nightOrder((*a.first)->start, calendar) < nightOrder((*b.first)->start, calendar);
    });
    return count + QStringLiteral(" times, ") + timed.first().second + QStringLiteral(" to ") + timed.last().second;
}

Away::Night makeNight(const QString& key, const QList<CalEvent>& events, const Itinerary& itinerary)
{
    Away::Night night;
    night.title = Titles::clean(events.first()->title).head;
    night.events = events;
    night.when = nightWhen(events, itinerary);
    // Holds only if each occurrence either has no other people or is organized by the user; one
    // that someone else organizes is enough to make it false.
    night.mine = std::all_of(events.cbegin(), events.cend(),
                             [](const CalEvent& event) { return event.others().isEmpty() || event->organizerSelf; });
    night.id = key;
    return night;
}

bool isCall(const CalEvent& event)
{
    const auto link = JoinEngine::link(event);
    return link && link->isCall;
}

// Keys in order of first appearance, with their events.
struct Groups {
    QStringList order;
    QHash<QString, QList<CalEvent>> events;
    void add(const QString& key, const CalEvent& event)
    {
        auto it = events.find(key);
        if (it == events.end()) {
            order.append(key);
            it = events.insert(key, {});
        }
        it->append(event);
    }
};

} // namespace

bool Away::Night::fromSystem() const
{
    return !events.isEmpty() && events.first()->source == CalEvent::Source::system;
}

std::optional<Away> Away::trip(Date containing, Date now, const QList<CalEvent>& events,
                               const Itinerary& itinerary, const Rhythm& rhythm)
{
    const DayCalendar calendar = DayCalendar::current();
    // The itinerary is asked at the start of each day, so the trip is followed in whole days. A
    // day without a place ends the walk on that side, and with 60 steps each way a trip spans at
    // most 121 days.
    const Date day = calendar.startOfDay(containing);
    if (!itinerary.place(day))
        return std::nullopt;
    Date first = day;
    for (int step = 0; step < tripReach; ++step) {
        const Date before = calendar.addingDays(first, -1);
        if (!itinerary.place(before))
            break;
        first = before;
    }
    Date last = day;
    for (int step = 0; step < tripReach; ++step) {
        const Date after = calendar.addingDays(last, 1);
        if (!itinerary.place(after))
            break;
        last = after;
    }

    Away away;
    away.from = first;
    away.to = last;
    for (Date walk = first; walk <= last; walk = calendar.addingDays(walk, 1))
        if (const auto here = itinerary.place(walk); here && !away.places.contains(here->name))
            away.places.append(here->name);

    // The end is exclusive and lies one day past the last, so events late on the last day still
    // count.
    const Date windowEnd = calendar.addingDays(last, 1);
    QList<CalEvent> during;
    // An event under way is kept, since only its end is compared with now.
    for (const CalEvent& event : events)
        if (!event->isAllDay && !event.declined() && event->end > now && event->start >= first
            && event->start < windowEnd && !Itinerary::flight(event) && !Itinerary::isStay(event))
            during.append(event);
    // Sorting before grouping puts each group's earliest event first, which is the one its title
    // is taken from, and orders the groups by first occurrence.
    std::stable_sort(during.begin(), during.end(), [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });

    Groups nights;
    Groups home;
    for (const CalEvent& event : during) {
        const auto here = itinerary.place(calendar.startOfDay(event->start));
        if (!here || rhythm.isGround(event))
            continue;
        const QString key = groupKey(event);
        // This is tested before the hour, so an event back home is never counted as a night
        // meeting too.
        if (itinerary.isBackHome(event, *here)) {
            home.add(key, event);
            continue;
        }
        // Something the user does alone and that isn't a call is no meeting, whatever the hour.
        if (event.others().isEmpty() && !isCall(event))
            continue;
        // The hour is read in the zone of the place: 20:00 at home is 02:00 six hours further
        // east, and so counts as night.
        const int hour = DayCalendar(here->zone).components(event->start).hour;
        if (hour < morning || hour == lateEvening)
            nights.add(key, event);
    }
    for (const QString& key : nights.order)
        away.nights.append(makeNight(key, nights.events.value(key), itinerary));
    // The most frequent come first; groups of equal size keep their order by first occurrence.
    std::stable_sort(away.nights.begin(), away.nights.end(),
                     [](const Night& a, const Night& b) { return a.events.size() > b.events.size(); });
    for (const QString& key : home.order)
        away.home.append(Home{home.events.value(key)});
    return away;
}

QString Away::id() const
{
    return QStringLiteral("trip:") + places.value(0) + u'-' + Itinerary::key(from);
}

// The second id is built from the last place and last day, so the start and end of one trip can be
// told apart.
QStringList Away::ids() const
{
    return {id(), QStringLiteral("trip-end:") + (places.isEmpty() ? QString() : places.last()) + u'-' + Itinerary::key(to)};
}

// Counts occurrences, not groups: one series on three nights counts as 3.
qsizetype Away::nightCount() const
{
    qsizetype count = 0;
    for (const Night& night : nights)
        count += night.events.size();
    return count;
}

qsizetype Away::homeCount() const
{
    qsizetype count = 0;
    for (const Home& group : home)
        count += group.events.size();
    return count;
}

// One place stands alone, three read "A, B and C", and none gives an empty string.
QString Away::placeName() const
{
    if (places.size() < 2)
        return places.value(0);
    return places.first(places.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + places.last();
}

// Parts with a count of zero are left out: 3 and 1 give "3 meetings at night, 1 thing back home",
// and two zeros an empty string.
QString Away::summary() const
{
    QStringList parts;
    if (const qsizetype count = nightCount(); count >= 1)
        parts.append(QString::number(count) + (count == 1 ? QStringLiteral(" meeting") : QStringLiteral(" meetings"))
                     + QStringLiteral(" at night"));
    if (const qsizetype count = homeCount(); count >= 1)
        parts.append(QString::number(count) + (count == 1 ? QStringLiteral(" thing") : QStringLiteral(" things"))
                     + QStringLiteral(" back home"));
    return parts.join(QStringLiteral(", "));
}
