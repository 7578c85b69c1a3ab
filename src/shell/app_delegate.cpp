#include "shell/app_delegate.h"

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "core/prefs.h"
#include "platform/updater/updater.h"
#include "shell/join_now.h"
#include "shell/links.h"
#include "shell/login_item.h"
#include "shell/main_menu.h"
#include "shell/shoot.h"

#include <QAction>
#include <QPointer>

#include <utility>

namespace {

constexpr int notDetermined = 0;
constexpr int restricted = 1;
constexpr int denied = 2;

// The week model's modes, as the week window numbers them.
constexpr int weekMode = 0;
constexpr int monthMode = 1;
constexpr int yearMode = 2;

template <typename F, typename... Args>
void run(const F& step, Args&&... args)
{
    if (step)
        step(std::forward<Args>(args)...);
}

} // namespace

AppDelegate::AppDelegate(Services services, Surfaces surfaces, QObject* parent)
    : QObject(parent), services_(std::move(services)), surfaces_(std::move(surfaces))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    run(surfaces_.makeStatus);
    if (Shoot::folder) {
        run(surfaces_.shoot);
        return;
    }
    // Programs on Linux are installed by packages or `cmake --install`: there is no offer to move.
    if (!services_.updater)
        services_.updater = &Updater::shared();
    const int status = services_.calendarStatus ? services_.calendarStatus() : notDetermined;
    log(QStringLiteral("launch %1 calendar=%2").arg(services_.version).arg(status));
    run(services_.settleMemory, QStringLiteral("launched"), 8.0);
    run(services_.pinHomeZone);
    run(services_.startStore);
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
    for (const auto& change : services_.changes) {
        const auto redraw = [self = QPointer(this)] {
            if (self)
                self->later([self] { if (self) self->surfaceRefresh(); });
        };
        change(redraw);
        redraw();
    }
}

void AppDelegate::registerHotKeys()
{
    if (!services_.registerHotKey)
        return;
    bool told = false;
    const auto add = [&](quint32 identifier, int key, const char* name, void (*action)(AppDelegate&)) {
        const auto guarded = [self = QPointer(this), action] {
            if (self)
                action(*self);
        };
        const HotKeys::Outcome outcome = services_.registerHotKey(identifier, key, guarded);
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
    if (!services_.notices)
        return;
    connect(services_.notices, &NoticeHub::posted, this, [this](const QString& name) {
        if (name == Prefs::weekStartChanged)
            run(surfaces_.rebuildWeek);
        else if (name == Prefs::changed)
            surfaceRefresh();
        else if (name == Prefs::showWelcome)
            showWelcome();
    }, Qt::QueuedConnection);
}

void AppDelegate::firstLaunchDecision()
{
    Defaults& defaults = *services_.defaults;
    if (!Prefs::launchedBefore(defaults)) {
        if (!Prefs::loginOffered(defaults)) {
            // Offered once in the program's life: a failed registration is not retried.
            Prefs::setLoginOffered(defaults);
            run(services_.registerLoginItem);
        }
        showWelcome();
        return;
    }
    if (services_.calendarStatus && services_.calendarStatus() == notDetermined)
        requestCalendarAccess();
    if (Prefs::showInDock(defaults) && !launchedAtLogin() && !services_.arguments.contains(QStringLiteral("--background")))
        showWeek(true);
}

QCoro::Task<> AppDelegate::requestCalendarAccess()
{
    QPointer self(this);
    const int status = services_.calendarStatus ? services_.calendarStatus() : notDetermined;
    if (status == restricted || status == denied) {
        run(services_.openCalendarPrivacy);
    } else if (services_.requestCalendarAccess) {
        const bool granted = co_await services_.requestCalendarAccess();
        if (!self)
            co_return;
        run(services_.setAppleAccess, granted);
    }
    if (self && services_.refreshStore)
        co_await services_.refreshStore();
}

bool AppDelegate::launchedAtLogin() const
{
    return services_.arguments.contains(QString::fromLatin1(LoginItem::launchSwitch));
}

void AppDelegate::surfaceRefresh()
{
    run(surfaces_.styleCard);
    run(surfaces_.styleWeek);
    run(surfaces_.styleWelcome);
    run(surfaces_.updateStatus);
    run(surfaces_.checkMoment);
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
            run(surfaces_.showPanel);
            break;
        case Action::join:
            if (const auto event = storedEvent(route.id)) {
                run(services_.join, *event);
                surfaceRefresh();
            } else {
                run(surfaces_.showPanel);
            }
            break;
        case Action::directions:
            if (const auto event = storedEvent(route.id))
                run(services_.directions, *event);
            break;
        case Action::week:
        case Action::month:
        case Action::year:
            showWeek(true);
            run(surfaces_.weekMode, route.action == Action::week    ? weekMode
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

std::optional<CalEvent> AppDelegate::storedEvent(const std::optional<QString>& id) const
{
    if (!id || !services_.events)
        return std::nullopt;
    const QList<CalEvent> events = services_.events();
    const auto found = std::find_if(events.begin(), events.end(), [&](const CalEvent& e) { return e.id == *id; });
    return found == events.end() ? std::nullopt : std::optional(*found);
}

void AppDelegate::joinNow()
{
    const Date now = services_.now ? services_.now() : Date::now();
    const auto today = services_.day ? services_.day(now) : QList<CalEvent>();
    const auto call = JoinNow::pick(today, now);
    if (!call) {
        run(services_.beep);
        return;
    }
    run(services_.join, *call);
    run(surfaces_.hideIsland);
    surfaceRefresh();
}

void AppDelegate::join(const CalEvent& event)
{
    run(services_.join, event);
}

void AppDelegate::onJoin(const CalEvent& event)
{
    join(event);
    surfaceRefresh();
}

void AppDelegate::togglePanel()
{
    if (surfaces_.panelShown && surfaces_.panelShown())
        run(surfaces_.hidePanel);
    else
        run(surfaces_.showPanel);
}

void AppDelegate::showWeek(bool focus)
{
    run(surfaces_.showWeek, focus);
}

void AppDelegate::showCommand()
{
    run(surfaces_.showCommand);
}

void AppDelegate::showSettings()
{
    run(surfaces_.showSettings);
}

void AppDelegate::showWelcome()
{
    run(surfaces_.showWelcome);
}

void AppDelegate::buildMenu()
{
    menu_ = std::make_unique<MainMenu>(*this);
    menu_->validate();
}

bool AppDelegate::validateMenuItem(QAction* item)
{
    if (!menu_)
        return true;
    if (item == menu_->checkUpdates) {
        const Updater& updater = *services_.updater;
        const auto& waiting = updater.waitingUpdate();
        item->setText(waiting ? QStringLiteral("Update Available: Kelvoy %1…").arg(*waiting)
                              : QStringLiteral("Check for Updates…"));
        return updater.canCheck();
    }
    if (menu_->weekItems.contains(item))
        return surfaces_.weekIsKey && surfaces_.weekIsKey();
    return true;
}

void AppDelegate::menuCheckUpdates()
{
    log(QStringLiteral("update check requested"));
    services_.updater->controller().checkForUpdates();
}

void AppDelegate::menuLastWeek() { run(surfaces_.weekBack); }
void AppDelegate::menuNextWeek() { run(surfaces_.weekForward); }
void AppDelegate::menuThisWeek() { run(surfaces_.weekToday); }
void AppDelegate::menuTaller() { run(surfaces_.weekZoom, 1); }
void AppDelegate::menuShorter() { run(surfaces_.weekZoom, -1); }
void AppDelegate::menuFit() { run(surfaces_.weekZoom, 0); }

void AppDelegate::log(const QString& line) const
{
    run(services_.log, line);
}

void AppDelegate::later(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}
