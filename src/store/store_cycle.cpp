// The refresh cycle: the store's minute clock, the 90-second refresh, the debounced reaction to
// calendar changes, and the one coalescing entry every refresh request goes through.
#include "store/store.h"

#include "base/day_calendar.h"
#include "core/memory.h"
#include "reading/travel.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr auto refreshInterval = 90s;
constexpr auto changeDelay = 600ms;
constexpr auto waitStep = 50ms;

} // namespace

void Store::wireTimers()
{
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, [this] {
        advance();
        scheduleTick();
    });
    changeDebounce_.setSingleShot(true);
    changeDebounce_.setTimerType(Qt::PreciseTimer);
    changeDebounce_.setInterval(changeDelay);
    connect(&changeDebounce_, &QTimer::timeout, this, [this] { refresh(); });
    googleTimer_.setTimerType(Qt::PreciseTimer);
    googleTimer_.setInterval(refreshInterval);
    connect(&googleTimer_, &QTimer::timeout, this, [this] { refresh(); });
    // A named child, so a look at the store's objects shows whether a reload is pending.
    yearReload_.setParent(this);
    yearReload_.setObjectName(QStringLiteral("yearReload"));
    yearReload_.setSingleShot(true);
    yearReload_.setTimerType(Qt::PreciseTimer);
    connect(&yearReload_, &QTimer::timeout, this, &Store::readHeldYears);
}

void Store::start()
{
    scheduleTick();
    googleTimer_.start();
    connect(&sources_, &StoreSources::systemChanged, this, &Store::refreshSoon);
    connect(&sources_, &StoreSources::woke, this, &Store::woke);
    QTimer::singleShot(0, this, [this] { refresh(); });
}

QCoro::Task<> Store::refresh()
{
    if (refreshing_) {
        // Everyone who asks during a pass is served by the one pass that follows it.
        refreshAgain_ = true;
        const int ticket = passesStarted_ + 1;
        while (passesDone_ < ticket)
            co_await QCoro::sleepFor(waitStep);
        co_return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        ++passesStarted_;
        co_await refreshOnce();
        ++passesDone_;
    } while (refreshAgain_);
    refreshing_ = false;
    Memory::settle(std::nullopt, 1.5);
}

void Store::refreshSoon()
{
    changeDebounce_.start();
}

Date Store::nextTick(Date now)
{
    // Whole minutes of the local clock; zone offsets are whole minutes, so this is also the
    // next moment whose second is 0 across a clock change.
    const double offset = DayCalendar::current().secondsFromUtc(now);
    const double local = now.unix() + offset;
    const double next = std::floor(local / 60) * 60 + 60;
    return Date::fromUnix(next - offset) + 0.05;
}

void Store::scheduleTick()
{
    const double wait = nextTick(clock_()) - clock_();
    tick_.start(std::chrono::milliseconds(qint64(std::ceil(std::max(wait, 0.0) * 1000))));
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
