/*
 * Tests two ways of noticing that the machine woke. Without a system bus the watcher compares how
 * far a wall clock and a monotonic clock moved between checks; with one it listens for logind's
 * sleep signal. Both clocks are passed in as functions, so a test can move them or hold them still
 * and decide which of the two ways may fire.
 */
#include "platform/wake/wake_watcher.h"

#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString logind = QStringLiteral("org.freedesktop.login1");

// A bus connection that is not connected: the machine has no system bus.
QDBusConnection noBus()
{
    // Naming a connection that was never made yields one that is not connected.
    return QDBusConnection(QStringLiteral("no bus"));
}

} // namespace

TEST(WakeWatcherTest, AWallClockJumpPastTheMonotonicClockIsAWake)
{
    qint64 wall = 1'800'000'000'000, monotonic = 5'000;
    // The lambdas capture by reference, so changing the two variables below moves the watcher's
    // clocks.
    WakeWatcher watcher(noBus(), {[&] { return wall; }, [&] { return monotonic; }});
    ASSERT_FALSE(watcher.listensToLogind());
    QSignalSpy woke(&watcher, &WakeWatcher::woke);

    struct Step {
        const char* name;
        qint64 wallStep, monotonicStep;
        bool wake;
    };
    // What counts is the gap between the two steps, in milliseconds. A drift of 13,000 - 10,000 =
    // 3,000 is let pass, an hour's sleep leaves 3,590,000 and is a wake, and setting the clock
    // back leaves -610,000, which is one too. The even step after the sleep must not fire again,
    // so each check compares with the one before it and not with the start.
    const Step steps[] = {
        {"both clocks move alike", 10'000, 10'000, false},
        {"a late check moves both", 40'000, 40'000, false},
        {"the wall clock drifts a little", 13'000, 10'000, false},
        {"slept for an hour", 3'600'000, 10'000, true},
        {"the next check after waking", 10'000, 10'000, false},
        {"the clock was set back", -600'000, 10'000, true},
    };
    for (const Step& step : steps) {
        const qsizetype before = woke.size();
        wall += step.wallStep;
        monotonic += step.monotonicStep;
        watcher.check();
        // The count is read straight after check(), so the signal has to be emitted within that
        // call.
        EXPECT_EQ(woke.size() - before, step.wake ? 1 : 0) << step.name;
    }
}

// logind stands in on the test's private session bus: another connection owns its name and
// sends its signal.
TEST(WakeWatcherTest, LogindsResumeIsAWakeAndGoingToSleepIsNot)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "needs a session bus (tests/support/run-on-bus)";
    QDBusConnection login = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("logind"));
    ASSERT_TRUE(login.registerService(logind));

    // Both clocks stand still, so a wake can only come from the signal.
    WakeWatcher watcher(bus, {[] { return qint64(0); }, [] { return qint64(0); }});
    ASSERT_TRUE(watcher.listensToLogind());
    QSignalSpy woke(&watcher, &WakeWatcher::woke);

    // The sender is a parameter, so the same signal can come from logind's connection or from
    // another.
    const auto send = [](QDBusConnection& from, bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        from.send(signal);
    };
    send(login, true);
    // True announces sleep and false the resume, so the pair makes exactly one wake.
    send(login, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return woke.size() == 1; }, 2000));

    // The same signal from anyone but logind is not listened to.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    // This connection does not own logind's name, so its resume signal has to be ignored.
    send(other, false);
    send(login, true);
    // That nothing arrives can only be seen by waiting a while before counting again.
    QTest::qWait(200);
    EXPECT_EQ(woke.size(), 1);

    login.unregisterService(logind);
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}
