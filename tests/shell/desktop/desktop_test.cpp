#include "delegate_fixture.h"

#include "panel/choice_menu.h"
#include "platform/hotkeys/hot_keys.h"
#include "platform/x11/x11_connection.h"
#include "settings/first_run_view.h"
#include "platform/statusitem/dbus_menu_types.h"
#include "shell/single_instance.h"
#include "support/desktop_session.h"
#include "support/log_lines.h"
#include "support/silent_keyring.h"
#include "support/test_status_watcher.h"
#include "ui/capture.h"
#include "ui/floating_panel.h"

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
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QToolTip>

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

// Defined with the tray tests below; the bar's tests run before any test of this process
// grabs the hot keys itself.
QString trayCountingDown(const WatcherOnBus& tray);
// Defined with the panel's test below: the command bar's window, while it shows.
std::optional<QMap<QString, int>> commandBar();
void startRanBefore(const QTemporaryDir& home, const QByteArray& settings, QProcess& kelvoy);
void startWithTray(const QTemporaryDir& home, const WatcherOnBus& tray, QProcess& kelvoy);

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

// The window's _NET_WM_STATE as xprop prints it.
QString netWmState(xcb_window_t window)
{
    return output(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")});
}

// Whether a floating window keeps out of the task bar and the pager; `window` as xdotool gives it.
bool keepsOutOfTaskBarAndPager(const QMap<QString, int>& window)
{
    const QString state = netWmState(xcb_window_t(window.value(QStringLiteral("WINDOW"))));
    return state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) && state.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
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

TEST(Desktop, AClickElsewhereClosesTheCommandBar)
{
    QTemporaryDir home;
    WatcherOnBus tray;
    QProcess kelvoy;
    ASSERT_NO_FATAL_FAILURE(startWithTray(home, tray, kelvoy));

    QProcess xdotool;
    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+space")}), 0);
    std::optional<QMap<QString, int>> bar;
    ASSERT_TRUE(waitFor([&] { return (bar = commandBar()).has_value(); }, 10000));
    ASSERT_GT(bar->value(QStringLiteral("Y")), 100) << "the click below lands outside the bar";
    EXPECT_TRUE(keepsOutOfTaskBarAndPager(*bar));
    // The watch for presses elsewhere starts as the bar shows; a person's click comes later.
    QTest::qWait(300);

    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("50"),
                                                              QStringLiteral("40"), QStringLiteral("click"), QStringLiteral("1")}), 0);
    EXPECT_TRUE(waitFor([] { return !commandBar().has_value(); }, 5000));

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

// A link longer than a hand-over carries is refused at once, with a log line that says so,
// rather than sent to a Kelvoy that must cut it off; the longest link that fits still goes over.
TEST(Desktop, AnOversizedLinkIsRefusedAtOnceAndTheLongestThatFitsIsHandedOver)
{
    SingleInstance first(SingleInstance::standardSocketPath());
    ASSERT_EQ(first.start([] { return false; }), SingleInstance::Start::serving);
    QList<QUrl> received;
    first.onLinks = [&](const QList<QUrl>& links) { received << links; };

    const QString prefix = QStringLiteral("kelvoy://week?id=");
    // The whole message is the link, its line end and the two-byte end line.
    const QString longest = prefix + QString(64 * 1024 - 3 - prefix.size(), u'a');
    const QString tooLong = longest + u'a';
    const qsizetype before = logLines().size();
    QProcess second;
    EXPECT_EQ(runServing(second, program(), {tooLong}), 1);
    EXPECT_TRUE(received.isEmpty());
    const QStringList lines = logLines().mid(before);
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "a link of 65534 bytes is longer than a running Kelvoy takes (65536 bytes in all); it is left out")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("did not answer")));

    EXPECT_EQ(runServing(second, program(), {longest}), 0);
    EXPECT_EQ(received, QList<QUrl>{QUrl(longest)});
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

// A window's geometry as xdotool gives it ("X", "Y", "WIDTH", "HEIGHT").
QMap<QString, int> geometryOf(const QString& id)
{
    QMap<QString, int> geometry;
    const QString shell = output(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const QStringList pair = line.split(QLatin1Char('='));
        if (pair.size() == 2)
            geometry.insert(pair[0], pair[1].toInt());
    }
    return geometry;
}

// Keeps what the screen shows of a window with the build, as "<name>.png"; the picture, or a
// null one when it could not be taken.
QImage keepScreenshot(const QMap<QString, int>& window, const QString& name)
{
    const QString artifacts = qEnvironmentVariable("KELVOY_ARTIFACTS");
    QDir().mkpath(artifacts);
    const QString picture = QDir(artifacts).filePath(name + QStringLiteral(".png"));
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(window.value(QStringLiteral("WIDTH")))
                             .arg(window.value(QStringLiteral("HEIGHT")))
                             .arg(window.value(QStringLiteral("X")))
                             .arg(window.value(QStringLiteral("Y")));
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop,
                                            QStringLiteral("+repage"), picture});
    if (!import.waitForFinished(10000))
        return {};
    return QImage(picture);
}

// Kelvoy's shown windows as xdotool finds them, each as its geometry.
QList<QMap<QString, int>> shownWindows()
{
    const QStringList ids = output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                              QStringLiteral("--class"), QStringLiteral("kelvoy")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QMap<QString, int>> windows;
    for (const QString& id : ids)
        windows.append(geometryOf(id));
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

// Starts Kelvoy as a user who ran it before, quietly, and waits for its tray item to count down.
// The item itself shows before the launch grabs the hot keys; the countdown comes after it.
void startWithTray(const QTemporaryDir& home, const WatcherOnBus& tray, QProcess& kelvoy)
{
    ASSERT_NO_FATAL_FAILURE(startRanBefore(home, R"({"launchedBefore": true, "chime": false})", kelvoy));
    ASSERT_FALSE(trayCountingDown(tray).isEmpty());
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
        // The countdown counts whole minutes from the tick's minute, so a call two minutes away
        // from the middle of a minute reads "3m" until the next tick.
        return label == QStringLiteral("3m") || label == QStringLiteral("2m") || label == QStringLiteral("1m");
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
    EXPECT_TRUE(keepsOutOfTaskBarAndPager(island));

    // Kept with the build: what the island looked like on this run.
    QTest::qWait(500);
    const QImage shot = keepScreenshot(island, QStringLiteral("island"));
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
    ASSERT_NO_FATAL_FAILURE(startWithTray(home, tray, kelvoy));
    const QString item = tray.watcher.items.first();
    const QString path = itemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    EXPECT_EQ(path, QStringLiteral("/MenuBar"));

    QMap<QString, int> items;
    ASSERT_TRUE(waitFor([&] { return (items = trayMenu(item, path)).contains(QStringLiteral("Quit Kelvoy")); }, 10000));
    for (const char* label : {"About Kelvoy", "Check for Updates…", "Settings…", "Week", "Today's Panel", "New Event…"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(label))) << label;

    ASSERT_NO_FATAL_FAILURE(quitThroughTheMenu(item, path, items, kelvoy));
}

// Kelvoy's shown window of this width, as its X11 id; none unless one shows.
std::optional<xcb_window_t> shownWindowOfWidth(int width)
{
    const QStringList ids = output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                              QStringLiteral("--class"), QStringLiteral("kelvoy")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        const QString shell =
            output(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        if (shell.contains(QStringLiteral("WIDTH=%1\n").arg(width)))
            return xcb_window_t(id.toULong());
    }
    return std::nullopt;
}

// Asks the window to close, as a window manager's close button does.
void askToClose(xcb_window_t window)
{
    xcb_connection_t* conn = X11::connection();
    xcb_client_message_event_t close {};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = window;
    close.type = X11::atom(conn, "WM_PROTOCOLS");
    close.data.data32[0] = X11::atom(conn, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(conn, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(conn);
}

// Clicks an item of the tray item's menu, as a tray host does.
void clickTrayItem(const QString& item, const QString& path, int id)
{
    QDBusMessage click = QDBusMessage::createMethodCall(item, path, QStringLiteral("com.canonical.dbusmenu"),
                                                        QStringLiteral("Event"));
    click << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QString())) << 0u;
    QDBusConnection::sessionBus().call(click, QDBus::Block, 5000);
}

TEST(Desktop, ClosingSettingsWithTheTaskBarSwitchOffKeepsTheWindowsOutOfTheTaskBar)
{
    QTemporaryDir home;
    WatcherOnBus tray;
    QProcess kelvoy;
    ASSERT_NO_FATAL_FAILURE(startWithTray(home, tray, kelvoy));
    const QString item = tray.watcher.items.first();
    const QString path = itemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QMap<QString, int> items;
    ASSERT_TRUE(waitFor([&] { return (items = trayMenu(item, path)).contains(QStringLiteral("Settings…")); }, 10000));
    const auto skipsTaskBar = [](xcb_window_t window) {
        return netWmState(window).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
    };

    clickTrayItem(item, path, items.value(QStringLiteral("Settings…")));
    std::optional<xcb_window_t> settings;
    ASSERT_TRUE(waitFor([&] { return (settings = shownWindowOfWidth(740)).has_value(); }, 10000));
    EXPECT_FALSE(skipsTaskBar(*settings));
    // The switch as the Tray page writes it; it takes effect when Settings closes.
    QFile defaults(home.filePath(QStringLiteral("config/Kelvoy/defaults.json")));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(R"({"launchedBefore": true, "chime": false, "showInDock": false})");
    defaults.close();
    QTest::qWait(1000);
    EXPECT_FALSE(skipsTaskBar(*settings));
    askToClose(*settings);
    ASSERT_TRUE(waitFor([&] { return !shownWindowOfWidth(740); }, 10000));

    clickTrayItem(item, path, items.value(QStringLiteral("Settings…")));
    ASSERT_TRUE(waitFor([&] { return (settings = shownWindowOfWidth(740)).has_value(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return skipsTaskBar(*settings); }));
    ASSERT_NO_FATAL_FAILURE(quitThroughTheMenu(item, path, items, kelvoy));
}

// Where a button of a welcome step sits in the welcome window, as the same view lays it out here.
QPoint welcomeButton(FirstRunView::Fields fields, const QString& label)
{
    fields.now = Date::now();
    FirstRunView view(fields);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QCoreApplication::processEvents();
    for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
        if ((button->text() == label || button->accessibleName() == label) && button->isVisible())
            return button->mapTo(&view, button->rect().center());
    }
    return {};
}

// Clicks at a point of the shown window.
void clickIn(const QMap<QString, int>& window, QPoint at)
{
    QProcess xdotool;
    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"),
                         {QStringLiteral("mousemove"), QString::number(window.value(QStringLiteral("X")) + at.x()),
                          QString::number(window.value(QStringLiteral("Y")) + at.y()), QStringLiteral("click"),
                          QStringLiteral("1")}),
              0);
}

// Keeps a picture of the shown window with the build.
void keepWindow(const QMap<QString, int>& window, const QString& name)
{
    const QString artifacts = qEnvironmentVariable("KELVOY_ARTIFACTS");
    ASSERT_TRUE(QDir().mkpath(artifacts));
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(window.value(QStringLiteral("WIDTH")))
                             .arg(window.value(QStringLiteral("HEIGHT")))
                             .arg(window.value(QStringLiteral("X")))
                             .arg(window.value(QStringLiteral("Y")));
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                            crop, QStringLiteral("+repage"), QDir(artifacts).filePath(name)});
    ASSERT_TRUE(import.waitForFinished(10000));
}

QMap<QString, int> windowTitled(const QString& title);

TEST(Desktop, AFirstRunFromAnEmptyHomeWelcomesTheUserWhoAllowsTheCalendarFolderAndSeesItsEvents)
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

    // The welcome window, and no calendar folder until the user allows it.
    QMap<QString, int> welcome;
    ASSERT_TRUE(waitFor([&] { return (welcome = shownWindow()).value(QStringLiteral("WIDTH")) == 560; }, 10000));
    EXPECT_EQ(welcome.value(QStringLiteral("HEIGHT")), 520);
    QTest::qWait(500);
    ASSERT_NO_FATAL_FAILURE(keepWindow(welcome, QStringLiteral("welcome-first-run.png")));
    const QString account = home.filePath(QStringLiteral("user/.local/share/Kelvoy/calendars/local"));
    EXPECT_FALSE(QFileInfo::exists(account));
    const FirstRunView::Fields first {
        .folderExplanation =
            QStringLiteral("Google, Nextcloud and any CalDAV account synced into ~/.local/share/Kelvoy/calendars.")};
    ASSERT_NO_FATAL_FAILURE(clickIn(welcome, welcomeButton(first, QStringLiteral("Allow access"))));
    EXPECT_TRUE(waitFor([&] { return QFileInfo(account + QStringLiteral("/Calendar")).isDir(); }, 10000));

    // Next, Next on the summary, then "Open the week" ends the first run in the week window.
    QTest::qWait(500);
    ASSERT_NO_FATAL_FAILURE(clickIn(welcome, welcomeButton({.systemAllowed = true}, QStringLiteral("Next"))));
    QTest::qWait(500);
    ASSERT_NO_FATAL_FAILURE(
        clickIn(welcome, welcomeButton({.step = FirstRunView::Step::found}, QStringLiteral("Next"))));
    QTest::qWait(500);
    ASSERT_NO_FATAL_FAILURE(
        clickIn(welcome, welcomeButton({.step = FirstRunView::Step::find}, QStringLiteral("Open the week"))));
    EXPECT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("Welcome to Kelvoy")).isEmpty(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return !windowTitled(QStringLiteral("Kelvoy")).isEmpty(); }, 10000));
    EXPECT_TRUE(waitFor([&] {
        QFile settings(home.filePath(QStringLiteral("user/.config/Kelvoy/defaults.json")));
        return settings.open(QIODevice::ReadOnly) && settings.readAll().contains("launchedBefore");
    }));

    // A calendar the user's sync tool adds later, with a call two minutes away.
    ASSERT_NO_FATAL_FAILURE(writeCallIn(account, 120));
    EXPECT_FALSE(trayCountingDown(tray).isEmpty());

    const QString item = tray.watcher.items.first();
    const QString path = itemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QMap<QString, int> items;
    ASSERT_TRUE(waitFor([&] { return (items = trayMenu(item, path)).contains(QStringLiteral("Quit Kelvoy")); }, 10000));
    ASSERT_NO_FATAL_FAILURE(quitThroughTheMenu(item, path, items, kelvoy));
}

// The geometry of the shown window titled exactly so; empty when there is none.
QMap<QString, int> windowTitled(const QString& title)
{
    const QStringList ids = output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                              QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return ids.size() == 1 ? geometryOf(ids.first()) : QMap<QString, int>();
}

// A long event today, 0:00 to 23:45 local time, filling today's column of the week grid from
// top to bottom, in the calendar folder of a home that ran before; the file's path. It starts
// before the home's call two minutes from now at any time of day, so it always takes the
// column's first lane.
QString writeLongDayToday(const QTemporaryDir& home)
{
    const QString folder = home.filePath(QStringLiteral("data/Kelvoy/calendars/work"));
    const QDate today = QDate::currentDate();
    const auto stamp = [&](int hour, int minute) {
        return QDateTime(today, QTime(hour, minute)).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8();
    };
    QFile file(QDir(folder).filePath(QStringLiteral("focus.ics")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvoy tests//EN\r\nBEGIN:VEVENT\r\n"
               "UID:focus-day@kelvoy.test\r\nDTSTAMP:" + stamp(0, 0) + "\r\nDTSTART:" + stamp(0, 0) + "\r\n"
               "DTEND:" + stamp(23, 45) + "\r\nSUMMARY:Focus day\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    return file.fileName();
}

// The start an .ics file gives its event, in UTC or in its TZID's zone; invalid when none.
QDateTime startIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
        if (!line.startsWith(QStringLiteral("DTSTART")))
            continue;
        const QString value = line.section(QLatin1Char(':'), -1);
        const QString zone = line.section(QStringLiteral("TZID="), 1).section(QLatin1Char(':'), 0, 0);
        QDateTime at = QDateTime::fromString(value.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
        at.setTimeZone(value.endsWith(QLatin1Char('Z')) || zone.isEmpty() ? QTimeZone::utc() : QTimeZone(zone.toUtf8()));
        return at;
    }
    return {};
}

TEST(Desktop, AWeekLinkOpensTheWeekWindowWhereADraggedBlockMovesAndControlZPutsItBack)
{
    QTemporaryDir home;
    QProcessEnvironment environment;
    // Weeks start today, so today is the first column.
    const QString weekStart = QLocale::c().dayName(QDate::currentDate().dayOfWeek()).toLower();
    ASSERT_NO_FATAL_FAILURE(ranBefore(
        home, R"({"launchedBefore": true, "chime": false, "weekStart": ")" + weekStart.toUtf8() + R"("})", environment));
    const QString focus = writeLongDayToday(home);
    ASSERT_FALSE(focus.isEmpty());
    const QDateTime before = startIn(focus);
    WatcherOnBus tray;
    QProcess kelvoy;
    startInBackground(kelvoy, environment);
    ASSERT_TRUE(waitFor([&] { return !tray.watcher.items.isEmpty(); }, 10000));

    QProcess link;
    link.setProcessEnvironment(environment);
    EXPECT_EQ(runServing(link, program(), {QStringLiteral("kelvoy://week")}), 0);
    QMap<QString, int> week;
    ASSERT_TRUE(waitFor([&] { return !(week = windowTitled(QStringLiteral("Kelvoy"))).isEmpty(); }, 10000));
    EXPECT_EQ(week.value(QStringLiteral("WIDTH")), 1240);
    EXPECT_GE(week.value(QStringLiteral("HEIGHT")), 520);

    // Kept with the build: what the week window looked like on this run.
    QTest::qWait(1000);
    const QImage shot = keepScreenshot(week, QStringLiteral("week-window"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_FALSE(Capture::uniform(shot));

    // The long block fills the first column under the bar (40 points) and the day headers (28):
    // take it by its leading edge halfway down and drag it two hours' worth of points down.
    const int x = week.value(QStringLiteral("X")) + 48 + 12;
    const int y = week.value(QStringLiteral("Y")) + 40 + 28 + 300;
    const auto xdotool = [](const QStringList& arguments) {
        QProcess process;
        return runServing(process, QStringLiteral("xdotool"), arguments);
    };
    ASSERT_EQ(xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)}), 0);
    ASSERT_EQ(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}), 0);
    for (const int dy : {10, 30, 60}) {
        QTest::qWait(50);
        ASSERT_EQ(xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y + dy)}), 0);
    }
    ASSERT_EQ(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}), 0);
    EXPECT_TRUE(waitFor([&] { return startIn(focus).isValid() && startIn(focus) > before; }, 10000))
        << startIn(focus).toString(Qt::ISODate).toStdString();
    // Edit's Undo, by its key, in the week window.
    const QString window = output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--name"), QStringLiteral("^Kelvoy$")});
    ASSERT_EQ(xdotool({QStringLiteral("windowfocus"), window}), 0);
    QTest::qWait(200);
    ASSERT_EQ(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")}), 0);
    EXPECT_TRUE(waitFor([&] { return startIn(focus) == before; }, 10000))
        << startIn(focus).toString(Qt::ISODate).toStdString();

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

TEST(Desktop, AMonthLinkOpensTheWeekWindowOnItsMonthPage)
{
    QTemporaryDir home;
    WatcherOnBus tray;
    QProcess kelvoy;
    ASSERT_NO_FATAL_FAILURE(startWithTray(home, tray, kelvoy));

    const auto follow = [&](const QString& link) {
        QProcess process;
        process.setProcessEnvironment(kelvoy.processEnvironment());
        return runServing(process, program(), {link});
    };
    EXPECT_EQ(follow(QStringLiteral("kelvoy://month")), 0);
    QMap<QString, int> window;
    ASSERT_TRUE(waitFor([&] { return !(window = windowTitled(QStringLiteral("Kelvoy"))).isEmpty(); }, 10000));
    QTest::qWait(1000);
    const QImage month = keepScreenshot(window, QStringLiteral("month-window"));
    ASSERT_FALSE(month.isNull());

    // The week link turns the same window back to its week page, which looks otherwise.
    EXPECT_EQ(follow(QStringLiteral("kelvoy://week")), 0);
    QTest::qWait(1000);
    const QImage week = keepScreenshot(window, QStringLiteral("month-window-back-to-week"));
    ASSERT_FALSE(week.isNull());
    EXPECT_NE(week, month);

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

// The shown window of that width: Kelvoy's panels are told apart by it.
std::optional<QMap<QString, int>> shownWindowWide(int width)
{
    for (const QMap<QString, int>& window : shownWindows()) {
        if (window.value(QStringLiteral("WIDTH")) == width)
            return window;
    }
    return std::nullopt;
}

std::optional<QMap<QString, int>> todayPanel()
{
    return shownWindowWide(360);
}

std::optional<QMap<QString, int>> commandBar()
{
    return shownWindowWide(660);
}

// Clicks the tray item as its host does, at a point of the screen.
void activate(const QString& item, int x, int y)
{
    QDBusMessage click = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                        QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    click << x << y;
    QDBusConnection::sessionBus().call(click, QDBus::Block, 5000);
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

    activate(item, 600, 4);
    std::optional<QMap<QString, int>> panel;
    ASSERT_TRUE(waitFor([&] { return (panel = todayPanel()).has_value(); }, 10000));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel->value(QStringLiteral("X")), 600 - 180);
    EXPECT_EQ(panel->value(QStringLiteral("Y")), available.top() + 6);
    EXPECT_TRUE(keepsOutOfTaskBarAndPager(*panel));

    QProcess click;
    ASSERT_EQ(runServing(click, QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("50"),
                                                            QStringLiteral("700"), QStringLiteral("click"), QStringLiteral("1")}), 0);
    EXPECT_TRUE(waitFor([] { return !todayPanel().has_value(); }, 5000));

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

TEST(Desktop, EscapeClosesTheTodayPanelWhichNeverHasTheKeyboard)
{
    QTemporaryDir home;
    WatcherOnBus tray;
    QProcess kelvoy;
    ASSERT_NO_FATAL_FAILURE(startRanBefore(home, R"({"launchedBefore": true, "chime": false})", kelvoy));
    const QString item = trayCountingDown(tray);
    ASSERT_FALSE(item.isEmpty());

    // The hot keys may belong to this suite's own process by now: the tray opens the panel.
    activate(item, 600, 4);
    ASSERT_TRUE(waitFor([] { return todayPanel().has_value(); }, 10000));
    // The watch for Escape starts as the panel shows; a person's key comes later.
    QTest::qWait(300);
    QProcess xdotool;
    ASSERT_EQ(runServing(xdotool, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}), 0);
    EXPECT_TRUE(waitFor([] { return !todayPanel().has_value(); }, 5000));

    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

TEST(Desktop, EscapeClosesAMenuPoppedFromAPanelWithoutTheKeyboard)
{
    FloatingPanel panel(QSizeF(200, 80), false);
    panel.orderFrontRegardless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    bool chosen = false;
    bool stuck = false;
    QTimer::singleShot(300, [] { QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}); });
    QTimer::singleShot(5000, [&stuck] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            stuck = true;
            menu->close();
        }
    });
    ChoiceMenu::pop({{QStringLiteral("Going"), [&chosen] { chosen = true; }}});
    EXPECT_FALSE(stuck) << "Escape closed the menu";
    EXPECT_FALSE(chosen);
}

TEST(Desktop, APanelWithoutTheKeyboardShowsItsTooltips)
{
    FloatingPanel panel(QSizeF(200, 80), false);
    auto* row = new QWidget(&panel);
    row->setGeometry(0, 0, 200, 80);
    row->setToolTip(QStringLiteral("Planning · Work"));
    // Without a compositor a panel is cut to what it draws, and the pointer passes through the rest.
    row->setAutoFillBackground(true);
    panel.move(100, 100);
    panel.orderFrontRegardless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_FALSE(panel.isActiveWindow());
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("150"), QStringLiteral("140")});
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("152"), QStringLiteral("141")});
    EXPECT_TRUE(waitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Planning · Work"));
}

} // namespace
