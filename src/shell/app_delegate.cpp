/*
 * Runs the launch sequence and then turns hot keys, menu actions, links and notices into calls on
 * the calendar, system and surfaces interfaces it was given. The different ways in share the same
 * small methods, such as showWeek and joinNow, so a hot key and a menu item behave alike. Changes
 * to the calendar or the preferences end in surfaceRefresh, on a later turn of the event loop.
 * Callbacks handed to the calendar, the hot keys and the menu hold a QPointer, so one that arrives
 * after this object is gone does nothing.
 */
#include "shell/app_delegate.h"

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "core/prefs.h"
#include "platform/updater/updater.h"
#include "shell/join_now.h"
#include "shell/links.h"
#include "shell/login_item.h"
#include "shell/shoot.h"

#include <QAction>
#include <QPointer>

#include <utility>

namespace {

// The week model's modes, as the week window numbers them.
constexpr int weekMode = 0;
constexpr int monthMode = 1;
constexpr int yearMode = 2;

} // namespace

AppDelegate::AppDelegate(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    // Comes before buildMenu, which fills the tray item's menu.
    parts_.surfaces.makeStatus();
    // With a folder set the launch ends here: the calendar is not started, no hot keys are taken,
    // no login item is registered and menu_ stays null.
    if (Shoot::folder) {
        parts_.surfaces.shoot();
        return;
    }
    // Programs on Linux are installed by packages or `cmake --install`: there is no offer to move.
    log(QStringLiteral("launch %1 calendar=%2").arg(parts_.version).arg(int(parts_.calendar.access())));
    parts_.system.settleMemory(QStringLiteral("launched"), 8.0);
    // Precedes the calendar's start, so the home zone is already pinned when events begin to load.
    parts_.system.pinHomeZone();
    parts_.calendar.start();
    subscribe();
    registerHotKeys();
    buildMenu();
    observeNotices();
    firstLaunchDecision();
    surfaceRefresh();
}

// Each published value hands its current value to a new subscriber, so every subscription also
// redraws once shortly after launch; redraws always run on a later turn than the change.
void AppDelegate::subscribe()
{
    // The pointer is tested twice because the object can go away between the change and the queued
    // redraw.
    parts_.calendar.subscribe([self = QPointer(this)] {
        if (self)
            self->later([self] { if (self) self->surfaceRefresh(); });
    });
}

void AppDelegate::registerHotKeys()
{
    // Shared by the four registrations below, so a session without hot-key support is logged once:
    // the first exchange returns false and logs, the later ones return true and stay silent. A key
    // in use is logged for each key, and the others are still tried.
    bool told = false;
    // The action is a plain function pointer, so the lambdas passed in cannot capture anything and
    // must reach the delegate through their argument. The name serves only the log line.
    const auto add = [&](quint32 identifier, int key, const char* name, void (*action)(AppDelegate&)) {
        const auto guarded = [self = QPointer(this), action] {
            if (self)
                action(*self);
        };
        const HotKeys::Outcome outcome = parts_.system.registerHotKey(identifier, key, guarded);
        if (outcome == HotKeys::Outcome::inUse)
            log(QStringLiteral("hot key Ctrl+Alt+%1 is in use by another program").arg(QLatin1String(name)));
        if (outcome == HotKeys::Outcome::unsupported && !std::exchange(told, true))
            log(QStringLiteral("hot keys need an X11 session"));
    };
    add(1, Qt::Key_J, "J", [](AppDelegate& self) { self.joinNow(); });
    add(2, Qt::Key_Space, "Space", [](AppDelegate& self) { self.showCommand(); });
    add(3, Qt::Key_W, "W", [](AppDelegate& self) { self.showWeek(true); });
    add(4, Qt::Key_P, "P", [](AppDelegate& self) { self.togglePanel(); });
}

void AppDelegate::observeNotices()
{
    // The queued connection lets the poster finish first: a settings control that posts a notice
    // has returned from its handler before the week is rebuilt. Other names are ignored.
    connect(&parts_.notices, &NoticeHub::posted, this, [this](const QString& name) {
        if (name == Prefs::weekStartChanged)
            parts_.surfaces.rebuildWeek();
        else if (name == Prefs::changed)
            surfaceRefresh();
        else if (name == Prefs::showWelcome)
            showWelcome();
    }, Qt::QueuedConnection);
}

// Until launchedBefore holds, a start shows only the welcome window and returns, with neither the
// calendar question nor the week window. The flag is not set here, so a later start may come this
// way again; loginOffered then keeps the login item from being registered twice.
void AppDelegate::firstLaunchDecision()
{
    Defaults& defaults = parts_.defaults;
    if (!Prefs::launchedBefore(defaults)) {
        if (!Prefs::loginOffered(defaults)) {
            // Offered once in the program's life: a failed registration is not retried.
            Prefs::setLoginOffered(defaults);
            parts_.system.registerLoginItem();
        }
        showWelcome();
        return;
    }
    // The task is not awaited, so the launch goes on to the week window while the user's answer is
    // still open.
    if (parts_.calendar.access() == CalendarAccess::notDetermined)
        requestCalendarAccess();
    // The week opens by itself only when the Dock setting is on and the start came neither from
    // login nor with the background switch.
    if (Prefs::showInDock(defaults) && !launchedAtLogin() && !parts_.arguments.contains(QStringLiteral("--background")))
        showWeek(true);
}

// Once access is denied or restricted the program cannot ask again, so the place to change it is
// shown instead. Either way the calendar is refreshed at the end.
QCoro::Task<> AppDelegate::requestCalendarAccess()
{
    QPointer self(this);
    const CalendarAccess access = parts_.calendar.access();
    if (access == CalendarAccess::restricted || access == CalendarAccess::denied) {
        parts_.calendar.showAccessPlace();
    } else {
        // The user may take any length of time to answer, and the delegate may be destroyed
        // meanwhile; no member may be touched after this line before self is tested.
        const bool granted = co_await parts_.calendar.requestAccess();
        if (!self)
            co_return;
        parts_.calendar.setSystemAccess(granted);
    }
    if (self)
        co_await parts_.calendar.refresh();
}

bool AppDelegate::launchedAtLogin() const
{
    return parts_.arguments.contains(QString::fromLatin1(LoginItem::launchSwitch));
}

// Runs at once, in the caller's turn; calendar changes pass through later first.
void AppDelegate::surfaceRefresh()
{
    parts_.surfaces.styleCard();
    parts_.surfaces.styleWeek();
    parts_.surfaces.styleWelcome();
    parts_.surfaces.updateStatus();
    parts_.surfaces.checkMoment();
}

void AppDelegate::applicationOpenUrls(const QList<QUrl>& urls)
{
    using Action = Links::Route::Action;
    for (const QUrl& url : urls) {
        const Links::Route route = Links::route(url);
        switch (route.action) {
        case Action::ignore:
            break;
        case Action::panel:
            parts_.surfaces.showPanel();
            break;
        case Action::join:
            // An event that is no longer stored, or a link without an identifier, opens the panel
            // instead. Directions in the same case do nothing.
            if (const auto event = storedEvent(route.id)) {
                parts_.calendar.join(*event);
                surfaceRefresh();
            } else {
                parts_.surfaces.showPanel();
            }
            break;
        case Action::directions:
            if (const auto event = storedEvent(route.id))
                parts_.calendar.directions(*event);
            break;
        case Action::week:
        case Action::month:
        case Action::year:
            // The window is shown before the mode is set, because the mode goes to the week
            // window's model, which exists only with the window.
            showWeek(true);
            parts_.surfaces.weekMode(route.action == Action::week    ? weekMode
                                     : route.action == Action::month ? monthMode
                                                                     : yearMode);
            break;
        }
    }
}

bool AppDelegate::applicationShouldHandleReopen(bool)
{
    showWeek(true);
    return true;
}

// Returns a copy of the first event with this identifier, or nothing when the identifier is absent
// or unknown.
std::optional<CalEvent> AppDelegate::storedEvent(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    // The list is held in a local so that begin, end and the found position belong to the same
    // list; separate calls to events could return different ones.
    const QList<CalEvent> events = parts_.calendar.events();
    const auto found = std::find_if(events.begin(), events.end(), [&](const CalEvent& e) { return e->id == *id; });
    return found == events.end() ? std::nullopt : std::optional(*found);
}

void AppDelegate::joinNow()
{
    // One reading of the clock picks both the day and the call, so the two cannot disagree around
    // midnight.
    const Date now = parts_.calendar.now();
    const auto today = parts_.calendar.day(now);
    const auto call = JoinNow::pick(today, now);
    if (!call) {
        parts_.system.beep();
        return;
    }
    parts_.calendar.join(*call);
    parts_.surfaces.hideIsland();
    surfaceRefresh();
}

void AppDelegate::join(const CalEvent& event)
{
    parts_.calendar.join(event);
}

void AppDelegate::onJoin(const CalEvent& event)
{
    join(event);
    surfaceRefresh();
}

void AppDelegate::togglePanel()
{
    if (parts_.surfaces.panelShown())
        parts_.surfaces.hidePanel();
    else
        parts_.surfaces.showPanel();
}

void AppDelegate::showWeek(bool focus)
{
    parts_.surfaces.showWeek(focus);
}

void AppDelegate::showCommand()
{
    parts_.surfaces.showCommand();
}

void AppDelegate::showAway(std::optional<Date> day)
{
    parts_.surfaces.showAway(day);
}

void AppDelegate::showSettings()
{
    parts_.surfaces.showSettings();
}

void AppDelegate::showWelcome()
{
    parts_.surfaces.showWelcome();
}

// menu_ is assigned before the final validate because validateMenuItem compares items with its
// members. The updater's signals have the menu as their context object, so those connections end
// with it.
void AppDelegate::buildMenu()
{
    menu_ = std::make_unique<MainMenu>(menuActions(), [this](QAction* item) { return validateMenuItem(item); });
    menu_->fillTray(parts_.surfaces.statusMenu());
    connect(&parts_.updater, &Updater::canCheckChanged, menu_.get(), &MainMenu::validate);
    connect(&parts_.updater, &Updater::waitingUpdateChanged, menu_.get(), &MainMenu::validate);
    menu_->validate();
}

// Besides its answer this also sets the update item's text: with version 1.2 waiting it names that
// version, otherwise it offers a check.
bool AppDelegate::validateMenuItem(QAction* item)
{
    // While the MainMenu is still being constructed menu_ is null, so a check made then lets the
    // item through.
    if (!menu_)
        return true;
    if (item == menu_->checkUpdates) {
        const Updater& updater = parts_.updater;
        const auto& waiting = updater.waitingUpdate();
        item->setText(waiting ? QStringLiteral("Update Available: Kelvoy %1…").arg(*waiting)
                              : QStringLiteral("Check for Updates…"));
        return updater.canCheck();
    }
    // Asked afresh at each validation, since the week window gains and loses focus while the menu
    // lives on.
    if (menu_->weekItems.contains(item))
        return parts_.surfaces.weekIsKey();
    return true;
}

void AppDelegate::menuCheckUpdates()
{
    log(QStringLiteral("update check requested"));
    parts_.updater.controller().checkForUpdates();
}

void AppDelegate::menuLastWeek() { parts_.surfaces.weekBack(); }
void AppDelegate::menuNextWeek() { parts_.surfaces.weekForward(); }
void AppDelegate::menuThisWeek() { parts_.surfaces.weekToday(); }
// The argument is a direction, not a size: 1 makes the hours taller, -1 shorter, and 0 fits the
// day to the window.
void AppDelegate::menuTaller() { parts_.surfaces.weekZoom(1); }
void AppDelegate::menuShorter() { parts_.surfaces.weekZoom(-1); }
void AppDelegate::menuFit() { parts_.surfaces.weekZoom(0); }

// Each entry pairs a guarded pointer with a captureless function, so an action triggered after the
// delegate is gone is a no-op.
MainMenu::Actions AppDelegate::menuActions()
{
    const auto on = [self = QPointer(this)](void (*action)(AppDelegate&)) {
        return [self, action] {
            if (self)
                action(*self);
        };
    };
    MainMenu::Actions actions;
    actions.checkUpdates = on([](AppDelegate& d) { d.menuCheckUpdates(); });
    actions.settings = on([](AppDelegate& d) { d.showSettings(); });
    actions.week = on([](AppDelegate& d) { d.showWeek(true); });
    actions.panel = on([](AppDelegate& d) { d.togglePanel(); });
    actions.lastWeek = on([](AppDelegate& d) { d.menuLastWeek(); });
    actions.nextWeek = on([](AppDelegate& d) { d.menuNextWeek(); });
    actions.thisWeek = on([](AppDelegate& d) { d.menuThisWeek(); });
    actions.taller = on([](AppDelegate& d) { d.menuTaller(); });
    actions.shorter = on([](AppDelegate& d) { d.menuShorter(); });
    actions.fit = on([](AppDelegate& d) { d.menuFit(); });
    actions.newEvent = on([](AppDelegate& d) { d.showCommand(); });
    return actions;
}

void AppDelegate::log(const QString& line) const
{
    parts_.system.log(line);
}

// Queues the work on this object's event loop even when called from the same thread; Qt drops it
// if the object is destroyed first.
void AppDelegate::later(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}
