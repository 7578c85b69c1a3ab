#include "delegate_fixture.h"

#include "platform/hotkeys/hot_keys.h"
#include "shell/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Turns the event loop until `done`, for at most `ms`.
bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Runs a program to its end while this process keeps serving its own event loop.
int runServing(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.start(program, arguments);
    if (!waitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished(2000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString program()
{
    return qEnvironmentVariable("KELVOY_PROGRAM");
}

TEST(Desktop, RunsOnX11)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

TEST(Desktop, ControlAltJReachesTheJoinHandler)
{
    DelegateFixture f;
    f.launchedBefore();
    auto services = f.services();
    services.registerHotKey = [](quint32 identifier, int key, std::function<void()> action) {
        return HotKeys::shared().registerKey(identifier, key, std::move(action));
    };
    f.today = {DelegateFixture::event(QStringLiteral("e1"), f.now + 300, f.now + 1800)};
    AppDelegate delegate(services, f.surfaces());
    delegate.applicationDidFinishLaunching();
    ASSERT_FALSE(f.calls.join(QLatin1Char('\n')).contains(QStringLiteral("hot key")));

    QProcess xdotool;
    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+j")}), 0);
    EXPECT_TRUE(waitFor([&] { return f.calls.contains(QStringLiteral("join e1")); }));
}

TEST(Desktop, ASecondStartHandsItsLinkToTheFirstAndEnds)
{
    DelegateFixture f;
    AppDelegate delegate(f.services(), f.surfaces());
    SingleInstance first(SingleInstance::standardSocketPath());
    ASSERT_TRUE(first.listen());
    first.onLinks = [&](const QList<QUrl>& links) { delegate.applicationOpenUrls(links); };

    QProcess second;
    EXPECT_EQ(runServing(second, program(), {QStringLiteral("kelvoy://week")}), 0);
    EXPECT_EQ(f.calls, QStringList({QStringLiteral("showWeek 1"), QStringLiteral("weekMode 0")}));
}

TEST(Desktop, KelvoyStartsAndServesLaterStarts)
{
    // This process holds Ctrl+Alt+P, so Kelvoy finds it in use.
    ASSERT_NE(HotKeys::shared().registerKey(9, Qt::Key_P, [] {}), HotKeys::Outcome::unsupported);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess kelvoy;
    kelvoy.setProcessEnvironment(environment);
    kelvoy.start(program(), {QStringLiteral("--background")});
    const QString socket = runtime.filePath(QStringLiteral("kelvoy.socket"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(socket); }, 10000));

    QProcess second;
    second.setProcessEnvironment(environment);
    EXPECT_EQ(runServing(second, program(), {QStringLiteral("kelvoy://month")}), 0);
    QProcess reopen;
    reopen.setProcessEnvironment(environment);
    EXPECT_EQ(runServing(reopen, program(), {}), 0);
    QProcess atLogin;
    atLogin.setProcessEnvironment(environment);
    EXPECT_EQ(runServing(atLogin, program(), {QStringLiteral("--login-item")}), 0);
    EXPECT_EQ(kelvoy.state(), QProcess::Running);

    const QString log = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Kelvoy/kelvoy.log"));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray lines = file.readAll();
    EXPECT_TRUE(lines.contains(" launch ") && lines.contains(" calendar=")) << lines.constData();
    EXPECT_TRUE(lines.contains(" hot key Ctrl+Alt+P is in use by another program\n")) << lines.constData();

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

} // namespace
