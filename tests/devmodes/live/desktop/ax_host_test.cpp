// The accessibility host on a real X server: three titled windows far left of the screen, their
// elements on the accessibility bus, and the process gone with status 0 after its seconds.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(15000))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The window's top left corner as X places it, or nothing while it has not been mapped.
QString geometry(const QString& title)
{
    const QString id = run("xdotool", {"search", "--name", "^" + title + "$"}).section('\n', 0, 0);
    if (id.isEmpty())
        return {};
    return run("xwininfo", {"-id", id});
}

TEST(AxHost, ShowsThreeTitledWindowsAndEndsAfterItsSeconds)
{
    // The accessibility bus that Qt's bridge and the walker meet on, started for this bus alone.
    QProcess bus;
    bus.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
    ASSERT_TRUE(bus.waitForStarted(5000));
    QThread::msleep(500);

    QProcess host;
    QElapsedTimer clock;
    clock.start();
    host.start(qEnvironmentVariable("KELVOY_PROGRAM"), {"--ax-host", "4"});
    ASSERT_TRUE(host.waitForStarted(5000));
    const QStringList titles{"ax week", "ax panel", "ax month"};
    QStringList infos;
    while (clock.elapsed() < 3000) {
        infos.clear();
        for (const QString& title : titles)
            infos << geometry(title);
        if (!infos.contains(QString()))
            break;
        QThread::msleep(100);
    }
    const QStringList corners{"-6000", "-7500", "-9000"};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(titles.at(n).toStdString());
        ASSERT_FALSE(infos.at(n).isEmpty());
        const auto x = QRegularExpression(R"(Absolute upper-left X:\s+(-?\d+))").match(infos.at(n));
        ASSERT_TRUE(x.hasMatch()) << infos.at(n).toStdString();
        EXPECT_EQ(x.captured(1), corners.at(n));
    }

    // The system's own Python, which carries the AT-SPI bindings. The month window is named by
    // its page ("December 2026"); its named elements include every day of the month.
    const QStringList walk = run("/usr/bin/python3", {QStringLiteral(KELVOY_AX_WALK)}).split('\n');
    ASSERT_EQ(walk.size(), 3) << walk.join('\n').toStdString();
    EXPECT_EQ(walk.at(0).section('\t', 0, 0), QStringLiteral("ax week"));
    EXPECT_EQ(walk.at(1).section('\t', 0, 0), QStringLiteral("ax panel"));
    EXPECT_GE(walk.at(2).section('\t', 1, 1).toInt(), 28) << walk.at(2).toStdString();

    ASSERT_TRUE(host.waitForFinished(10000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_GE(clock.elapsed(), 3500);
    bus.terminate();
    if (!bus.waitForFinished(3000))
        bus.kill();
}

} // namespace
