/*
 * Chooses its source once, in the constructor. If logind is on the bus and the subscription
 * succeeds, prepareForSleep() emits woke; otherwise a timer calls check(), which compares the two
 * clocks with the readings of the check before. No timer is made when logind is used.
 */
#include "platform/wake/wake_watcher.h"

#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QTimer>

#include <cstdlib>

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");

bool logindRuns(const QDBusConnection& bus)
{
    // The interface is null without a bus connection, so both are checked before asking for the
    // name.
    const QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    return names && names->isServiceRegistered(logindService).value();
}

} // namespace

WakeWatcher::Clocks WakeWatcher::standardClocks()
{
    return {&QDateTime::currentMSecsSinceEpoch, [] {
                // The steady clock is CLOCK_MONOTONIC, which does not advance during suspend.
                const auto since = std::chrono::steady_clock::now().time_since_epoch();
                return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
            }};
}

WakeWatcher::WakeWatcher(const QDBusConnection& bus, Clocks clocks, QObject* parent)
    : QObject(parent), clocks_(std::move(clocks))
{
    // Naming the service makes the bus deliver only the signals logind itself sends.
    QDBusConnection connection(bus);
    logind_ = logindRuns(bus)
              && connection.connect(logindService, logindPath, logindManager, QStringLiteral("PrepareForSleep"),
                                    this, SLOT(prepareForSleep(bool)));
    if (logind_)
        return;
    // The first readings must precede the first check: measured from zero, the whole time since
    // 1970 would look like a jump.
    lastWall_ = clocks_.wall();
    lastMonotonic_ = clocks_.monotonic();
    auto* timer = new QTimer(this);
    timer->setInterval(checkEvery);
    connect(timer, &QTimer::timeout, this, &WakeWatcher::check);
    timer->start();
}

void WakeWatcher::check()
{
    const qint64 wall = clocks_.wall(), monotonic = clocks_.monotonic();
    // After a minute's sleep between checks the wall clock may have moved 70,000 ms and the
    // monotonic one 10,000, a drift of 60,000. A timer that merely fires late moves both alike and
    // gives about 0.
    const qint64 drift = (wall - lastWall_) - (monotonic - lastMonotonic_);
    lastWall_ = wall;
    lastMonotonic_ = monotonic;
    // The size alone counts, so setting the wall clock back by more than five seconds is also
    // taken as a wake.
    if (std::llabs(drift) > jumpMs)
        Q_EMIT woke();
}

void WakeWatcher::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        Q_EMIT woke();
}
