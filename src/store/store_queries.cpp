// The read-only questions views ask; every answer is computed afresh from the current state.
#include "store/store.h"

#include "base/day_calendar.h"
#include "core/join_engine.h"
#include "core/prefs.h"
#include "reading/timed.h"
#include "reading/travel.h"

#include <algorithm>

namespace {

bool overlaps(const CalEvent& event, Date from, Date to)
{
    // Both ends are exclusive, so a meeting from 9:00 to 10:00 does not overlap a range that
    // starts at 10:00, and back-to-back days do not both claim an event ending at midnight.
    return event->start < to && event->end > from;
}

void sortByStart(QList<CalEvent>& events)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });
}

// The events that pass; the list itself, shared rather than copied, when every one does, as is
// usual: copying thousands of events was most of a start's work on the main thread.
template<typename Keep>
QList<CalEvent> keptWhere(const QList<CalEvent>& events, Keep keep)
{
    // Finds the first event that fails. With five events and the third failing, the first two are
    // copied untested, the third is skipped and only the last two are still tested, so keep runs
    // once per event.
    const auto firstLeft = std::find_if_not(events.begin(), events.end(), keep);
    if (firstLeft == events.end())
        return events;
    QList<CalEvent> result(events.begin(), firstLeft);
    std::copy_if(firstLeft + 1, events.end(), std::back_inserter(result), keep);
    return result;
}

QList<CalEvent> shown(const QList<CalEvent>& events, const QSet<QString>& hidden)
{
    return keptWhere(events, [&hidden](const CalEvent& event) { return Store::isShown(event, hidden); });
}

} // namespace

// Looks only at hidden calendars and the event's own decline. Answers held by the store are left
// to isVisible.
bool Store::isShown(const CalEvent& event, const QSet<QString>& hidden)
{
    return !hidden.contains(event->calendarID) && !event.declined();
}

bool Store::isVisible(const CalEvent& event) const
{
    return isVisible(event, hidden_, answered_);
}

bool Store::isVisible(const CalEvent& event, const QSet<QString>& hidden, const QHash<QString, QString>& answered)
{
    // An event without a stored answer yields an empty string, which is not "declined", so it
    // stays visible. A stored answer can hide an event but not bring back one that isShown
    // rejects.
    return isShown(event, hidden) && answered.value(event->id) != QLatin1String("declined");
}

const Store::EventList& Store::visible() const
{
    // Filled on first use. The result depends on events_, hidden_ and answered_, so a change to
    // one of them must clear the cache. Callers get a reference into it and should not hold it
    // across such a change.
    if (!visibleCache_)
        visibleCache_ = keptWhere(events_, [this](const CalEvent& event) { return isVisible(event); });
    return *visibleCache_;
}

Store::EventList Store::day(Date date) const
{
    return day(events_, date, DayCalendar::current(), [this](const CalEvent& event) { return isVisible(event); });
}

// Takes all it needs as arguments, so a refresh pass can count today's events on a worker from its
// own copies without touching the store.
Store::EventList Store::day(const EventList& events, Date date, const DayCalendar& calendar,
                            const std::function<bool(const CalEvent&)>& visible)
{
    const Date from = calendar.startOfDay(date), to = calendar.endOfDay(date);
    EventList result;
    for (const CalEvent& event : events) {
        // isTimed splits the day: an overlapping, visible event goes either here or into allDay,
        // which makes the opposite test.
        if (overlaps(event, from, to) && visible(event) && Timed::isTimed(event, calendar))
            result.append(event);
    }
    sortByStart(result);
    return result;
}

Store::EventList Store::allDay(Date date) const
{
    return allDay(events_, date, DayCalendar::current(), [this](const CalEvent& event) { return isVisible(event); });
}

Store::EventList Store::allDay(const EventList& events, Date date, const DayCalendar& calendar,
                               const std::function<bool(const CalEvent&)>& visible)
{
    const Date from = calendar.startOfDay(date), to = calendar.endOfDay(date);
    EventList result;
    for (const CalEvent& event : events) {
        if (overlaps(event, from, to) && visible(event) && !Timed::isTimed(event, calendar))
            result.append(event);
    }
    // Unlike day(), this keeps the order of the list it was given.
    return result;
}

Store::EventList Store::upcoming(Date now) const
{
    const DayCalendar calendar = DayCalendar::current();
    EventList result;
    for (const CalEvent& event : events_) {
        // The lower bound meets startedCalls: an event that began exactly 300 before now drops out
        // here and is taken up there.
        if (event->start > now - 300 && event->start < now + 43'200 && isVisible(event) && Timed::isTimed(event, calendar))
            result.append(event);
    }
    sortByStart(result);
    return result;
}

std::optional<CalEvent> Store::tomorrowFirst() const
{
    // The end of today serves as the first moment of tomorrow, and day() turns it into tomorrow's
    // range.
    const Date tomorrow = DayCalendar::current().endOfDay(now_);
    for (const CalEvent& event : day(tomorrow)) {
        // day() also returns events running over midnight. One from 23:00 to 1:00 belongs to today
        // and is passed over; as the list is sorted, the next match is the earliest.
        if (event->start >= tomorrow)
            return event;
    }
    return std::nullopt;
}

bool Store::nothingConnected() const
{
    return !systemAccess_ && googleAccounts_.isEmpty();
}

QHash<QString, int> Store::eventCounts() const
{
    return eventCounts(events_);
}

// Hidden and declined events count too. A calendar without events has no entry, and so handOutPens
// gives it no marker.
QHash<QString, int> Store::eventCounts(const EventList& events)
{
    QHash<QString, int> counts;
    for (const CalEvent& event : events)
        ++counts[event->calendarID];
    return counts;
}

CalendarShape Store::shape(const QString& calendarID) const
{
    return shape(calendarID, chosenShapes_, calendarInks_);
}

CalendarShape Store::shape(const QString& calendarID, const QHash<QString, int>& chosen,
                           const QHash<QString, int>& inks)
{
    // An invalid choice gives dot rather than falling through to the handed-out marker.
    const auto choice = chosen.constFind(calendarID);
    if (choice != chosen.constEnd())
        return CalendarShape::fromRaw(*choice).value_or(CalendarShape::dot);
    const auto pen = inks.constFind(calendarID);
    if (pen != inks.constEnd())
        return CalendarShape::fromRaw(*pen).value_or(CalendarShape::dot);
    // A calendar with neither a choice nor a handed-out marker, such as one without events so far,
    // shows the dot.
    return CalendarShape::dot;
}

Store::EventList Store::startedCalls(Date now) const
{
    EventList result;
    for (const CalEvent& event : events_) {
        // Keeps calls that began at least 300 but less than 900 before now and have not ended.
        if (event->start > now - 300 || event->start <= now - 900 || event->end <= now || !isVisible(event))
            continue;
        // A link alone is not enough: it must be one to a call.
        if (const auto link = JoinEngine::link(event); link && link->isCall)
            result.append(event);
    }
    sortByStart(result);
    return result;
}

const Rhythm& Store::rhythm() const
{
    // Built on first use from the events and the routine choices, and kept until the cache is
    // cleared, so a change to either must clear it.
    if (!rhythmCache_)
        rhythmCache_.emplace(events_, routineChoices_);
    return *rhythmCache_;
}

const Itinerary& Store::itinerary() const
{
    // The home zone is read when the itinerary is built, so a new one takes effect only at the
    // next build. The parts are filtered by isShown, so an event declined only in answered_ still
    // counts here.
    if (!itineraryCache_) {
        // The window's events and each held week's, shared rather than joined into one copy.
        QList<EventList> parts{shown(events_, hidden_)};
        for (const EventList& week : pages_.weeks())
            parts.append(shown(week, hidden_));
        itineraryCache_ = Itinerary::ofParts(parts, Prefs::homeZone(defaults_));
    }
    return *itineraryCache_;
}

NextAction Store::action(const CalEvent& event) const
{
    // Gathers the store's state and leaves the decision to NextAction. Nothing is cached, so the
    // result follows now_ and the latest answers at each call.
    return NextAction::decide(event, now_, answered_, joined_, JoinEngine::link(event), travel_.leaveBy(event));
}
