#include "delegate_fixture.h"

#include "platform/hotkeys/hot_keys.h"
#include "platform/statusitem/dbus_menu_types.h"
#include "shell/single_instance.h"
#include "support/desktop_session.h"
#include "support/silent_keyring.h"
#include "support/test_status_watcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace DesktopSession;

QString program()
{
    return qEnvironmentVariable("KELVOY_PROGRAM");
}

TEST(Desktop, RunsOnX11)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

// Starts Kelvoy as the login item does, in the given environment.
void startInBackground(QProcess& kelvoy, const QProcessEnvironment& environment)
{
    kelvoy.setProcessEnvironment(environment);
    kelvoy.start(program(), {QStringLiteral("--background")});
}

// Defined with the tray tests below; the bar's test runs before any test of this process
// grabs the hot keys itself.
QString trayCountingDown(const WatcherOnBus& tray);

// Files under `root` holding the text, in every folder below it.
int filesHolding(const QString& root, const QByteArray& text)
{
    int count = 0;
    QDirIterator files(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        count += file.open(QIODevice::ReadOnly) && file.readAll().contains(text) ? 1 : 0;
    }
    return count;
}

TEST(Desktop, ControlAltSpaceOpensTheBarAndATypedPhraseBecomesAnEventFile)
{
    QTemporaryDir home;
    QProcessEnvironment environment;
    ASSERT_NO_FATAL_FAILURE(ranBefore(home, R"({"launchedBefore": true, "chime": false})", environment));
    WatcherOnBus tray;
    QProcess kelvoy;
    startInBackground(kelvoy, environment);
    ASSERT_FALSE(trayCountingDown(tray).isEmpty());

    QProcess xdotool;
    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+space")}), 0);
    QTest::qWait(500);
    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"),
                         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                          QStringLiteral("dentist tomorrow 3pm")}), 0);
    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}), 0);
    const QString calendars = home.filePath(QStringLiteral("data/Kelvoy/calendars"));
    EXPECT_TRUE(waitFor([&] { return filesHolding(calendars, "SUMMARY:Dentist") == 1; }, 10000));

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

TEST(Desktop, ControlAltJReachesTheJoinHandler)
{
    DelegateFixture f;
    f.launchedBefore();
    f.realHotKeys = [](quint32 identifier, int key, std::function<void()> action) {
        return HotKeys::shared().registerKey(identifier, key, std::move(action));
    };
    f.today = {DelegateFixture::event(QStringLiteral("e1"), f.now + 300, f.now + 1800)};
    auto delegate = f.make();
    delegate->applicationDidFinishLaunching();
    ASSERT_FALSE(f.calls.join(QLatin1Char('\n')).contains(QStringLiteral("hot key")));

    QProcess xdotool;
    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+j")}), 0);
    EXPECT_TRUE(waitFor([&] { return f.calls.contains(QStringLiteral("join e1")); }));
}

TEST(Desktop, ASecondStartHandsItsLinkToTheFirstAndEnds)
{
    DelegateFixture f;
    auto delegate = f.make();
    SingleInstance first(SingleInstance::standardSocketPath());
    ASSERT_EQ(first.start([] { return false; }), SingleInstance::Start::serving);
    first.onLinks = [&](const QList<QUrl>& links) { delegate->applicationOpenUrls(links); };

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
    startInBackground(kelvoy, environment);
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

// Kelvoy's shown windows as xdotool finds them, each as its geometry.
QList<QMap<QString, int>> shownWindows()
{
    const QStringList ids = output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                              QStringLiteral("--class"), QStringLiteral("kelvoy")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QMap<QString, int>> windows;
    for (const QString& id : ids) {
        QMap<QString, int> geometry;
        const QString shell = output(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        for (const QString& line : shell.split(QLatin1Char('\n'))) {
            const QStringList pair = line.split(QLatin1Char('='));
            if (pair.size() == 2)
                geometry.insert(pair[0], pair[1].toInt());
        }
        windows.append(geometry);
    }
    return windows;
}

// The geometry of Kelvoy's one shown window ("X", "Y", "WIDTH", "HEIGHT"); empty unless exactly one shows.
QMap<QString, int> shownWindow()
{
    const QList<QMap<QString, int>> windows = shownWindows();
    return windows.size() == 1 ? windows.first() : QMap<QString, int>();
}

// A property of a tray item, read as its host reads it.
QVariant itemProperty(const QString& service, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 5000);
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// Starts Kelvoy in the background in such a home, with these settings.
void startRanBefore(const QTemporaryDir& home, const QByteArray& settings, QProcess& kelvoy)
{
    QProcessEnvironment environment;
    ASSERT_NO_FATAL_FAILURE(ranBefore(home, settings, environment));
    startInBackground(kelvoy, environment);
}

// Kelvoy's tray item once it shows and counts down to the call two minutes away (each within
// ten seconds); empty when it does not.
QString trayCountingDown(const WatcherOnBus& tray)
{
    if (!waitFor([&] { return !tray.watcher.items.isEmpty(); }, 10000))
        return {};
    const QString item = tray.watcher.items.first();
    const bool counting = waitFor([&] {
        const QString label = itemProperty(item, QStringLiteral("XAyatanaLabel")).toString();
        return label == QStringLiteral("2m") || label == QStringLiteral("1m");
    }, 10000);
    return counting ? item : QString();
}

TEST(Desktop, ACallDueInTwoMinutesCountsDownInTheTrayAndHangsTheIslandFromTheTopCentre)
{
    QTemporaryDir home;
    WatcherOnBus tray;
    QProcess kelvoy;
    // A Kelvoy that ran before, alerting five minutes before calls.
    ASSERT_NO_FATAL_FAILURE(
        startRanBefore(home, R"({"launchedBefore": true, "momentLead": 5, "chime": false})", kelvoy));

    const QString item = trayCountingDown(tray);
    ASSERT_FALSE(item.isEmpty());
    EXPECT_EQ(itemProperty(item, QStringLiteral("Id")).toString(), QStringLiteral("kelvoy"));

    QMap<QString, int> island;
    ASSERT_TRUE(waitFor([&] { return !(island = shownWindow()).isEmpty(); }, 20000));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(island.value(QStringLiteral("Y")), 0);
    EXPECT_EQ(island.value(QStringLiteral("X")), qRound((screen.width() - island.value(QStringLiteral("WIDTH"))) / 2.0));
    EXPECT_GE(island.value(QStringLiteral("WIDTH")), 194);
    EXPECT_GT(island.value(QStringLiteral("HEIGHT")), 32);

    // Kept with the build: what the island looked like on this run.
    QTest::qWait(500);
    const QString artifacts = qEnvironmentVariable("KELVOY_ARTIFACTS");
    ASSERT_TRUE(QDir().mkpath(artifacts));
    const QString picture = QDir(artifacts).filePath(QStringLiteral("island.png"));
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(island.value(QStringLiteral("WIDTH")))
                             .arg(island.value(QStringLiteral("HEIGHT")))
                             .arg(island.value(QStringLiteral("X")))
                             .arg(island.value(QStringLiteral("Y")));
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop,
                                            QStringLiteral("+repage"), picture});
    ASSERT_TRUE(import.waitForFinished(10000));
    const QImage shot(picture);
    ASSERT_EQ(shot.size(), QSize(island.value(QStringLiteral("WIDTH")), island.value(QStringLiteral("HEIGHT"))));
    // The card is black under its title and carries white text.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 6).rgb(), QColor(Qt::black).rgb());
    bool white = false;
    for (int y = 0; y < shot.height() && !white; ++y)
        for (int x = 0; x < shot.width() && !white; ++x)
            white = shot.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(white);

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

TEST(Desktop, AKeyringThatNeverAnswersHoldsUpNeitherTheTrayNorTheCalendarFolder)
{
    SilentKeyring keyring;
    ASSERT_TRUE(keyring.start());
    QTemporaryDir home;
    WatcherOnBus tray;
    QProcess kelvoy;
    ASSERT_NO_FATAL_FAILURE(startRanBefore(home, R"({"launchedBefore": true, "chime": false})", kelvoy));

    // Well inside the 25 s a keychain read may wait: the start did not wait for one.
    EXPECT_FALSE(trayCountingDown(tray).isEmpty());

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

// The item's menu as a tray host reads it: each label with its number.
QMap<QString, int> trayMenu(const QString& service, const QString& path)
{
    registerDBusMenuTypes();
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("com.canonical.dbusmenu"),
                                                      QStringLiteral("GetLayout"));
    get << 0 << -1 << QStringList();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 5000);
    QMap<QString, int> items;
    const auto layout = qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1).value<QDBusArgument>());
    for (const DBusMenuLayoutItem& child : layout.children)
        items.insert(child.properties.value(QStringLiteral("label")).toString(), child.id);
    return items;
}

// Clicks Quit Kelvoy in the item's menu, as a tray host does, and sees Kelvoy end well.
void quitThroughTheMenu(const QString& item, const QString& path, const QMap<QString, int>& items, QProcess& kelvoy)
{
    QDBusMessage click = QDBusMessage::createMethodCall(item, path, QStringLiteral("com.canonical.dbusmenu"),
                                                        QStringLiteral("Event"));
    click << items.value(QStringLiteral("Quit Kelvoy")) << QStringLiteral("clicked")
          << QVariant::fromValue(QDBusVariant(QString())) << 0u;
    QDBusConnection::sessionBus().call(click, QDBus::Block, 5000);
    ASSERT_TRUE(waitFor([&] { return kelvoy.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(kelvoy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelvoy.exitCode(), 0);
}

TEST(Desktop, QuitKelvoyInTheTraysMenuEndsIt)
{
    QTemporaryDir home;
    WatcherOnBus tray;
    QProcess kelvoy;
    ASSERT_NO_FATAL_FAILURE(startRanBefore(home, R"({"launchedBefore": true, "chime": false})", kelvoy));
    ASSERT_TRUE(waitFor([&] { return !tray.watcher.items.isEmpty(); }, 10000));
    const QString item = tray.watcher.items.first();
    const QString path = itemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    EXPECT_EQ(path, QStringLiteral("/MenuBar"));

    QMap<QString, int> items;
    ASSERT_TRUE(waitFor([&] { return (items = trayMenu(item, path)).contains(QStringLiteral("Quit Kelvoy")); }, 10000));
    for (const char* label : {"About Kelvoy", "Check for Updates…", "Settings…", "Week", "Today's Panel", "New Event…"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(label))) << label;

    ASSERT_NO_FATAL_FAILURE(quitThroughTheMenu(item, path, items, kelvoy));
}

TEST(Desktop, AFirstRunFromAnEmptyHomeMakesTheCalendarFolderAndShowsANewCalendarsEvents)
{
    // Only the session's runtime folder exists, as the login made it; the home is empty.
    QTemporaryDir home;
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("user")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("user/.config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("user/.local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("user/.cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("user/.local/state")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    WatcherOnBus tray;
    QProcess kelvoy;
    kelvoy.setProcessEnvironment(environment);
    kelvoy.start(program(), QStringList());

    const QString account = home.filePath(QStringLiteral("user/.local/share/Kelvoy/calendars/local"));
    EXPECT_TRUE(waitFor([&] { return QFileInfo(account + QStringLiteral("/Calendar")).isDir(); }, 10000));
    // A calendar the user's sync tool adds later, with a call two minutes away.
    ASSERT_NO_FATAL_FAILURE(writeCallIn(account, 120));
    EXPECT_FALSE(trayCountingDown(tray).isEmpty());
    // The welcome window, not its stand-in, marks the first run as done.
    QFile settings(home.filePath(QStringLiteral("user/.config/Kelvoy/defaults.json")));
    EXPECT_FALSE(settings.open(QIODevice::ReadOnly) && settings.readAll().contains("launchedBefore"));

    const QString item = tray.watcher.items.first();
    const QString path = itemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QMap<QString, int> items;
    ASSERT_TRUE(waitFor([&] { return (items = trayMenu(item, path)).contains(QStringLiteral("Quit Kelvoy")); }, 10000));
    ASSERT_NO_FATAL_FAILURE(quitThroughTheMenu(item, path, items, kelvoy));
}

// The shown window 360 points wide: the today panel.
std::optional<QMap<QString, int>> todayPanel()
{
    for (const QMap<QString, int>& window : shownWindows()) {
        if (window.value(QStringLiteral("WIDTH")) == 360)
            return window;
    }
    return std::nullopt;
}

TEST(Desktop, ActivatingTheTrayItemOpensThePanelAtTheClickAndAClickElsewhereClosesIt)
{
    QTemporaryDir home;
    WatcherOnBus tray;
    QProcess kelvoy;
    ASSERT_NO_FATAL_FAILURE(
        startRanBefore(home, R"({"launchedBefore": true, "momentLead": 1, "chime": false})", kelvoy));
    const QString item = trayCountingDown(tray);
    ASSERT_FALSE(item.isEmpty());

    QDBusMessage activate = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    activate << 600 << 4;
    QDBusConnection::sessionBus().call(activate, QDBus::Block, 5000);
    std::optional<QMap<QString, int>> panel;
    ASSERT_TRUE(waitFor([&] { return (panel = todayPanel()).has_value(); }, 10000));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel->value(QStringLiteral("X")), 600 - 180);
    EXPECT_EQ(panel->value(QStringLiteral("Y")), available.top() + 6);

    QProcess click;
    ASSERT_EQ(runServing(click, QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("50"),
                                                            QStringLiteral("700"), QStringLiteral("click"), QStringLiteral("1")}), 0);
    EXPECT_TRUE(waitFor([] { return !todayPanel().has_value(); }, 5000));

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

} // namespace
