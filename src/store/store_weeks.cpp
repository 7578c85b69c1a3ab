// Weeks outside the refresh window, read when the week window pages to them and kept current
// after every change.
#include "store/store.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/week_start.h"

#include <QSet>

#include <algorithm>

// Reads the seven days from `start` anew and replaces what is held for them. The ticket marks this
// read, so that of overlapping reads of one week only the newest stores its answer.
QCoro::Task<> Store::readWeek(Date start, std::shared_ptr<const bool> cancelled)
{
    const Date end = DayCalendar::current().addingDays(start, 7);
    const quint64 ticket = pages_.beginWeekRead(start);
    const Fetched fetched = co_await fetch(start, end);
    // Both can have changed while the fetch was suspended. Without this check a slow earlier read
    // could overwrite the answer of a later one.
    if ((cancelled && *cancelled) || !pages_.isNewest(start, ticket))
        co_return;
    EventList events = fetched.events;
    // Looked up only after the fetch, so these are the events held now, not those held when the
    // read began.
    if (const auto held = pages_.weeks().constFind(start); held != pages_.weeks().constEnd())
        events += keptEvents(*held, fetched);
    setWeek(start, merge(events, hidden_));
}

// Starts the reads and returns without waiting for them; the weeks are read one after another.
// Their starts are copied first, since the held weeks change as the reads finish.
void Store::reloadHeldWeeks()
{
    const QList<Date> starts = pages_.weeks().keys();
    if (starts.isEmpty())
        return;
    // The store and the weeks are parameters, not captures: the coroutine keeps its parameters,
    // while captures would go with the temporary lambda once the statement ends.
    [](Store* store, QList<Date> weeks) -> QCoro::Task<> {
        for (const Date week : weeks)
            co_await store->readWeek(week);
    }(this, starts);
}

Date Store::weekOf(Date date) const
{
    return weekStart(date, defaults_, DayCalendar::current(), Formats::current().qlocale());
}

bool Store::inWindow(Date from, Date end) const
{
    return from >= windowStart() && end <= windowEnd();
}

bool Store::holdsWeek(Date start) const
{
    return inWindow(start, DayCalendar::current().addingDays(start, 7)) || pages_.weeks().contains(start);
}

// False means the week is not held; a held week with nothing to show returns true without calling
// `take`.
bool Store::eachOfWeek(Date start, const std::function<void(const CalEvent&)>& take) const
{
    const Date end = DayCalendar::current().addingDays(start, 7);
    if (inWindow(start, end)) {
        for (const CalEvent& event : visible()) {
            if (event->start < end && event->end > start)
                take(event);
        }
        return true;
    }
    const auto held = pages_.weeks().constFind(start);
    if (held == pages_.weeks().constEnd())
        return false;
    for (const CalEvent& event : *held) {
        if (isShown(event, hidden_))
            take(event);
    }
    return true;
}

std::optional<Store::EventList> Store::week(Date start) const
{
    EventList result;
    if (!eachOfWeek(start, [&result](const CalEvent& event) { result.append(event); }))
        return std::nullopt;
    return result;
}

std::optional<Store::EventList> Store::days(Date from, int count) const
{
    const DayCalendar calendar = DayCalendar::current();
    const QByteArray zone = calendar.zone().id();
    // The kept answers hold for one window start and one time zone; when either changes, all are
    // dropped.
    if (keptDays_.window != windowStart() || keptDays_.zone != zone)
        keptDays_ = {windowStart(), zone, {}};
    const std::pair key{from, count};
    if (const auto kept = keptDays_.answers.constFind(key); kept != keptDays_.answers.constEnd())
        return *kept;
    // An absent answer is not kept: once loadDays has read the missing weeks, the same question
    // must be worked out again.
    std::optional<EventList> found = daysAnew(from, count, calendar);
    if (found)
        keptDays_.answers.insert(key, *found);
    return found;
}

std::optional<Store::EventList> Store::daysAnew(Date from, int count, const DayCalendar& calendar) const
{
    const Date end = calendar.addingDays(from, count);
    const auto touches = [from, end](const CalEvent& event) { return event->start < end && event->end > from; };
    EventList result;
    if (inWindow(from, end)) {
        for (const CalEvent& event : visible()) {
            if (touches(event))
                result.append(event);
        }
        return result;
    }
    // An event held in two weeks is returned once.
    QSet<QString> kept;
    const auto keep = [&](const CalEvent& event) {
        if (touches(event) && !kept.contains(event->id)) {
            kept.insert(event->id);
            result.append(event);
        }
    };
    // With weeks that start on Monday, three days from a Saturday end as Tuesday begins: the walk
    // takes the Monday before and the Monday after, then stops. One week not held makes the whole
    // answer absent, not partial.
    for (Date start = weekOf(from); start < end; start = calendar.addingDays(start, 7)) {
        if (!eachOfWeek(start, keep))
            return std::nullopt;
    }
    std::stable_sort(result.begin(), result.end(), &Store::multiDayOrder);
    return result;
}

QCoro::Task<> Store::loadDays(Date from, int count)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date end = calendar.addingDays(from, count);
    // Days inside the window are answered from it, though the weeks they touch may reach past
    // it: reading such a week would read every calendar again for nothing, as today's page in
    // the week window asks at most starts.
    if (inWindow(from, end))
        co_return;
    for (Date start = weekOf(from); start < end; start = calendar.addingDays(start, 7)) {
        if (!holdsWeek(start))
            co_await readWeek(start);
    }
}

// An event held in two weeks appears twice here, unlike in daysAnew.
Store::EventList Store::heldWeeks() const
{
    EventList result;
    for (const EventList& events : pages_.weeks()) {
        for (const CalEvent& event : events) {
            if (isVisible(event))
                result.append(event);
        }
    }
    return result;
}
