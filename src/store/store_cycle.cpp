// The store's side of the refresh cycle: what the minute tick, a wake and a start do to the
// published state. The timers and the coalescing live in the refresh cycle.
#include "store/store.h"

#include "base/day_calendar.h"
#include "reading/travel.h"

#include <QTimer>

void Store::wireTimers()
{
    // A named child, so a look at the store's objects shows whether a reload is pending.
    pages_.yearReload().setParent(this);
    pages_.yearReload().setObjectName(QStringLiteral("yearReload"));
    connect(&pages_.yearReload(), &QTimer::timeout, this, &Store::readHeldYears);
}

void Store::start()
{
    cycle_.start();
    connect(&sources_, &StoreSources::systemChanged, this, &Store::refreshSoon);
    connect(&sources_, &StoreSources::woke, this, &Store::woke);
    // Begun at once, so its reads run while the rest of the launch builds the surfaces.
    refresh();
}

QCoro::Task<> Store::refresh()
{
    return cycle_.refresh();
}

void Store::refreshSoon()
{
    cycle_.refreshSoon();
}

Date Store::nextTick(Date now)
{
    return RefreshCycle::nextTick(now);
}

void Store::scheduleTick()
{
    cycle_.scheduleTick();
}

void Store::advance()
{
    const Date previous = now_;
    now_ = clock_();
    Q_EMIT nowChanged();
    if (!DayCalendar::current().isSameDay(previous, now_)) {
        setJoined({});
        setPutOff({});
        QTimer::singleShot(0, this, [this] { refresh(); });
    }
    refreshTravel();
}

void Store::refreshTravel()
{
    // Gathering the upcoming events is most of a pass that finds nothing new; skipped when no
    // look-up would use them.
    if (travel_.looksUp())
        travel_.refresh(upcoming(now_), now_);
}

void Store::woke()
{
    scheduleTick();
    advance();
    refresh();
}

Date Store::windowStart() const
{
    const DayCalendar calendar = DayCalendar::current();
    return calendar.addingDays(calendar.startOfDay(clock_()), -8);
}

Date Store::windowEnd() const
{
    const DayCalendar calendar = DayCalendar::current();
    return calendar.addingDays(calendar.startOfDay(clock_()), 22);
}
