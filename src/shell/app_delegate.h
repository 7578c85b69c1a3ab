#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "platform/hotkeys/hot_keys.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class Defaults;
class MainMenu;
class NoticeHub;
class QAction;
class Updater;

// The owner of every window, panel and subscription of the process, and the one place that
// starts them: the launch sequence, links, reopen, the hot keys and the main menu all act
// through it. What it reaches of the rest of the program comes in through `Services` and
// `Surfaces`; a part of the program that is not there leaves its steps out.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // The calendar store and the small services the launch starts.
    struct Services {
        Defaults* defaults = nullptr;
        NoticeHub* notices = nullptr;
        Updater* updater = nullptr;
        QStringList arguments;
        QString version;
        std::function<void(const QString&)> log;
        std::function<void(const QString& label, double seconds)> settleMemory;
        // Reads the home-zone preference, which pins the zone on the first run.
        std::function<void()> pinHomeZone;
        // The calendar authorisation status: 0 not determined, 1 restricted, 2 denied,
        // 3 full access, 4 write only.
        std::function<int()> calendarStatus;
        std::function<QCoro::Task<bool>()> requestCalendarAccess;
        std::function<void(bool granted)> setAppleAccess;
        // Shows where the user can allow calendar access, when the program may not ask itself.
        std::function<void()> openCalendarPrivacy;
        std::function<void()> startStore;
        std::function<QCoro::Task<>()> refreshStore;
        // One per published value that redraws the surfaces: each connects the callback to
        // every change of its value.
        QList<std::function<void(std::function<void()>)>> changes;
        // The store's clock, its events, and the timed events of the day holding a moment.
        std::function<Date()> now;
        std::function<QList<CalEvent>()> events;
        std::function<QList<CalEvent>(Date)> day;
        // Opens the event's call link, when it has one, and marks it joined.
        std::function<void(const CalEvent&)> join;
        // Opens directions to the event's place, when it has one.
        std::function<void(const CalEvent&)> directions;
        std::function<HotKeys::Outcome(quint32 identifier, int key, std::function<void()> action)> registerHotKey;
        std::function<bool()> registerLoginItem;
        std::function<void()> beep;
    };

    // The windows and the status item. Each step names the window it opens or repaints.
    struct Surfaces {
        std::function<void()> makeStatus;
        std::function<void()> shoot;
        std::function<void(bool focus)> showWeek;
        std::function<void()> rebuildWeek;
        std::function<bool()> weekIsKey;
        // The week window's model, while it exists: paging, zoom and mode.
        std::function<void()> weekBack;
        std::function<void()> weekForward;
        std::function<void()> weekToday;
        std::function<void(int)> weekZoom;
        std::function<void(int mode)> weekMode;
        std::function<bool()> panelShown;
        std::function<void()> showPanel;
        std::function<void()> hidePanel;
        std::function<void()> showCommand;
        std::function<void()> showSettings;
        std::function<void()> showWelcome;
        std::function<void()> hideIsland;
        // The surface refresh, run in this order.
        std::function<void()> styleCard;
        std::function<void()> styleWeek;
        std::function<void()> styleWelcome;
        std::function<void()> updateStatus;
        std::function<void()> checkMoment;
    };

    AppDelegate(Services services, Surfaces surfaces, QObject* parent = nullptr);
    ~AppDelegate() override;

    Surfaces& surfaces() { return surfaces_; }
    [[nodiscard]] Updater& updater() const { return *services_.updater; }

    void applicationDidFinishLaunching();
    void applicationOpenUrls(const QList<QUrl>& urls);
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    [[nodiscard]] bool launchedAtLogin() const;
    void surfaceRefresh();
    void joinNow();
    // Opens the event's call and marks it joined; the caller redraws.
    void join(const CalEvent& event);
    // The status item's Join button.
    void onJoin(const CalEvent& event);
    void togglePanel();
    void showWeek(bool focus);
    void showCommand();
    void showSettings();
    void showWelcome();
    QCoro::Task<> requestCalendarAccess();

    // The main menu, once launch has built it.
    [[nodiscard]] MainMenu* menu() const { return menu_.get(); }
    void buildMenu();
    bool validateMenuItem(QAction* item);
    void menuCheckUpdates();
    void menuLastWeek();
    void menuNextWeek();
    void menuThisWeek();
    void menuTaller();
    void menuShorter();
    void menuFit();

private:
    void subscribe();
    void registerHotKeys();
    void observeNotices();
    void firstLaunchDecision();
    void log(const QString& line) const;
    void later(std::function<void()> work);
    [[nodiscard]] std::optional<CalEvent> storedEvent(const std::optional<QString>& id) const;

    Services services_;
    Surfaces surfaces_;
    std::unique_ptr<MainMenu> menu_;
};
