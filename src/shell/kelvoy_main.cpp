#include "shell/kelvoy_main.h"

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/prefs.h"
#include "platform/hotkeys/hot_keys.h"
#include "platform/updater/updater.h"
#include "reading/travel.h"
#include "shell/activation_policy.h"
#include "shell/app_delegate.h"
#include "shell/internet_accounts.h"
#include "shell/live_surfaces.h"
#include "shell/login_item.h"
#include "shell/shoot.h"
#include "shell/single_instance.h"
#include "shell/switches.h"
#include "shell/update_prompt.h"
#include "sources/live_store_sources.h"
#include "store/store.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace KelvoyMain {

namespace {

QStringList arguments(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

// The developer modes arrive with their own subsystems; until then their switches say so.
int runDeveloperMode(const Switches::Route& route)
{
    std::fprintf(stderr, "kelvoy: %s is not part of this build\n", qPrintable(route.switchText));
    return 1;
}

// The desktop's calendars as the store reads them, so a folder made by the access request is
// the one the store watches.
StoreSources& calendars()
{
    return LiveStoreSources::shared();
}

// The store, and the published values that redraw the surfaces: the store's clock and events,
// and the travel estimates and their failures.
void addStore(AppDelegate::Services& made)
{
    Store& store = Store::shared();
    made.setAppleAccess = [&store](bool granted) { store.setAppleAccess(granted); };
    made.startStore = [&store] { store.start(); };
    made.refreshStore = [&store] { return store.refresh(); };
    const auto on = [](auto* sender, auto signal) {
        return [sender, signal](std::function<void()> redraw) { QObject::connect(sender, signal, std::move(redraw)); };
    };
    made.changes = {on(&store, &Store::nowChanged), on(&store, &Store::eventsChanged),
                    on(&Travel::shared(), &Travel::estimatesChanged), on(&Travel::shared(), &Travel::failedChanged)};
    made.now = [&store] { return store.now(); };
    made.events = [&store] { return store.events(); };
    made.day = [&store](Date date) { return store.day(date); };
    made.join = [&store](const CalEvent& event) { store.join(event); };
    made.directions = [](const CalEvent& event) {
        if (const auto place = Travel::place(event))
            Travel::openDirections(*place, Travel::Mode::current(Defaults::standard()));
    };
}

AppDelegate::Services services()
{
    AppDelegate::Services made;
    made.defaults = &Defaults::standard();
    made.notices = &NoticeHub::shared();
    made.updater = &Updater::shared();
    made.arguments = QCoreApplication::arguments();
    made.version = QCoreApplication::applicationVersion();
    made.log = Log::write;
    made.settleMemory = [](const QString& label, double seconds) { Memory::settle(label, seconds); };
    made.pinHomeZone = [] { Prefs::homeZone(); };
    made.calendarStatus = [] { return int(calendars().systemAccess()); };
    made.requestCalendarAccess = []() -> QCoro::Task<bool> { co_return calendars().requestSystemAccess(); };
    // Access is the calendar folder's own permissions, so the folder is where to mend it.
    made.openCalendarPrivacy = [] { InternetAccounts::open(calendars().systemFolder()); };
    made.registerHotKey = [](quint32 identifier, int key, std::function<void()> action) {
        return HotKeys::shared().registerKey(identifier, key, std::move(action));
    };
    made.registerLoginItem = [] { return LoginItem::standard().registerItem(); };
    made.beep = [] { QApplication::beep(); };
    addStore(made);
    return made;
}

// Kelvoy places its windows itself, which Wayland does not allow: it runs as an X11 client
// (through XWayland there) unless the user chose a platform.
void chooseX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// A start that asks for no window (at login, or in the background) only checks that Kelvoy
// runs; any other start hands over its links, or a reopen that brings the week window.
bool handedOver(const SingleInstance& instance, const QList<QUrl>& startLinks)
{
    const QStringList arguments = QCoreApplication::arguments();
    const bool quiet = arguments.contains(QStringLiteral("--background"))
                       || arguments.contains(QString::fromLatin1(LoginItem::launchSwitch));
    return quiet && startLinks.isEmpty() ? instance.isRunning() : instance.handOver(startLinks);
}

int start(int argc, char** argv, const QList<QUrl>& startLinks)
{
    chooseX11();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvoy"));

    SingleInstance instance(SingleInstance::standardSocketPath());
    // A Kelvoy that starts at the same moment may take the socket between the two steps; one
    // that ended may have left it behind, answering nobody.
    if (!Shoot::folder) {
        if (handedOver(instance, startLinks))
            return 0;
        if (!instance.listen()) {
            if (handedOver(instance, startLinks))
                return 0;
            instance.listen(true);
        }
    }

    Activation::setPolicy(Activation::forLaunch(Shoot::folder.has_value(), Prefs::showInDock()));
    Updater::setSharedLog(Log::write);
    AppDelegate& d = delegate();
    Updater::shared().controller().show = UpdatePrompt::show;
    instance.onLinks = [&d](const QList<QUrl>& links) { d.applicationOpenUrls(links); };
    instance.onReopen = [&d] { d.applicationShouldHandleReopen(false); };
    QTimer::singleShot(0, &app, [&d, startLinks] {
        d.applicationDidFinishLaunching();
        if (!startLinks.isEmpty())
            d.applicationOpenUrls(startLinks);
    });
    return QApplication::exec();
}

} // namespace

AppDelegate& delegate()
{
    static AppDelegate* made = [] {
        auto* delegate = new AppDelegate(services(), {});
        LiveSurfaces::add(*delegate);
        return delegate;
    }();
    return *made;
}

QList<QUrl> links(const QStringList& arguments)
{
    QList<QUrl> found;
    for (const QString& argument : arguments.mid(1)) {
        const QUrl url(argument, QUrl::StrictMode);
        if (!argument.startsWith(QLatin1Char('-')) && url.isValid() && url.scheme().size() > 1)
            found.append(url);
    }
    return found;
}

int main(int argc, char** argv)
{
    const QStringList list = arguments(argc, argv);
    const Switches::Route route = Switches::route(list);
    if (Switches::isDeveloperMode(route.mode))
        return runDeveloperMode(route);
    if (route.mode == Switches::Mode::shoot) {
        Shoot::folder = route.value;
        Shoot::size = route.size;
    }
    return start(argc, argv, links(list));
}

} // namespace KelvoyMain
