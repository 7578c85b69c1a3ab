// Weeks outside the refresh window, read when the week window pages to them and kept current
// after every change.
#include "store/store.h"

#include "base/day_calendar.h"

QCoro::Task<> Store::readWeek(Date start, std::shared_ptr<const bool> cancelled)
{
    const Date end = DayCalendar::current().addingDays(start, 7);
    const quint64 read = ++lastWeekRead_;
    weekReads_.insert(start, read);
    const Fetched fetched = co_await fetch(start, end);
    // A read that started later has the newer picture of the week, whichever finishes first.
    if ((cancelled && *cancelled) || weekReads_.value(start) != read)
        co_return;
    EventList events = fetched.events;
    if (const auto held = weekCache_.constFind(start); held != weekCache_.constEnd())
        events += keptEvents(*held, fetched);
    setWeek(start, merge(events, hidden_));
}

void Store::reloadHeldWeeks()
{
    const QList<Date> starts = weekCache_.keys();
    if (starts.isEmpty())
        return;
    [](Store* store, QList<Date> weeks) -> QCoro::Task<> {
        for (const Date week : weeks)
            co_await store->readWeek(week);
    }(this, starts);
}
