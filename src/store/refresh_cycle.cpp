#include "store/refresh_cycle.h"

#include "base/day_calendar.h"
#include "core/memory.h"

#include <qcoro/qcorosignal.h>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr auto refreshInterval = 90s;
constexpr auto changeDelay = 600ms;

} // namespace

RefreshCycle::RefreshCycle(Clock clock, Pass pass, std::function<void()> tick)
    : clock_(std::move(clock)), pass_(std::move(pass))
{
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_, &QTimer::timeout, [this, tick = std::move(tick)] {
        tick();
        scheduleTick();
    });
    changeDebounce_.setSingleShot(true);
    changeDebounce_.setTimerType(Qt::PreciseTimer);
    changeDebounce_.setInterval(changeDelay);
    QObject::connect(&changeDebounce_, &QTimer::timeout, [this] { refresh(); });
    googleTimer_.setTimerType(Qt::PreciseTimer);
    googleTimer_.setInterval(refreshInterval);
    QObject::connect(&googleTimer_, &QTimer::timeout, [this] { refresh(); });
}

void RefreshCycle::start()
{
    scheduleTick();
    googleTimer_.start();
}

QCoro::Task<> RefreshCycle::refresh()
{
    if (refreshing_) {
        // Everyone who asks during a pass is served by the one pass that follows it.
        refreshAgain_ = true;
        // The wait hangs on the cycle's own signal, so a cycle that goes away mid-pass takes the
        // wait along rather than resuming it into an object that is gone.
        const int ticket = passesStarted_ + 1;
        while (passesDone_ < ticket)
            co_await qCoro(this, &RefreshCycle::passEnded);
        co_return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        ++passesStarted_;
        co_await pass_();
        ++passesDone_;
        Q_EMIT passEnded();
    } while (refreshAgain_);
    refreshing_ = false;
    Memory::settle(std::nullopt, 1.5);
}

void RefreshCycle::refreshSoon()
{
    changeDebounce_.start();
}

Date RefreshCycle::nextTick(Date now)
{
    // Whole minutes of the local clock; zone offsets are whole minutes, so this is also the
    // next moment whose second is 0 across a clock change.
    const double offset = DayCalendar::current().secondsFromUtc(now);
    const double local = now.unix() + offset;
    const double next = std::floor(local / 60) * 60 + 60;
    return Date::fromUnix(next - offset) + 0.05;
}

void RefreshCycle::scheduleTick()
{
    const double wait = nextTick(clock_()) - clock_();
    tick_.start(std::chrono::milliseconds(qint64(std::ceil(std::max(wait, 0.0) * 1000))));
}
