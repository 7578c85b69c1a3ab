#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "platform/hotkeys/hot_keys.h"
#include "shell/main_menu.h"
#include "sources/store_sources.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class Defaults;
class NoticeHub;
class QAction;
class QMenu;
class Updater;

// The owner of every window, panel and subscription of the process, and the one place that
// starts them: the launch sequence, links, reopen, the hot keys and the main menu all act
// through it. What it reaches of the rest of the program comes in through its `Parts`, every
// one required: the composition root (src/app) builds them.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // Whether Kelvoy may read the system calendar, as the calendar folder answers.
    using CalendarAccess = StoreSources::SystemAccess;

    // The calendar store, the travel estimator and the system calendar's access, as the shell
    // uses them.
    class Calendar {
    public:
        virtual ~Calendar() = default;
        [[nodiscard]] virtual CalendarAccess access() const = 0;
        virtual QCoro::Task<bool> requestAccess() = 0;
        virtual void setSystemAccess(bool granted) = 0;
        // Shows where the user can allow calendar access, when the program may not ask itself.
        virtual void showAccessPlace() = 0;
        virtual void start() = 0;
        virtual QCoro::Task<> refresh() = 0;
        // Calls `redraw` on every change of each published value that redraws the surfaces,
        // and once for each of them now, as a new subscriber is handed the current value.
        virtual void subscribe(const std::function<void()>& redraw) = 0;
        // The store's clock, its events, and the timed events of the day holding a moment.
        [[nodiscard]] virtual Date now() const = 0;
        [[nodiscard]] virtual QList<CalEvent> events() const = 0;
        [[nodiscard]] virtual QList<CalEvent> day(Date date) const = 0;
        // Opens the event's call link, when it has one, and marks it joined.
        virtual void join(const CalEvent& event) = 0;
        // Opens directions to the event's place, when it has one.
        virtual void directions(const CalEvent& event) = 0;
    };

    // What the launch asks of the process and the desktop.
    class System {
    public:
        virtual ~System() = default;
        virtual void log(const QString& line) = 0;
        virtual void settleMemory(const QString& label, double seconds) = 0;
        // Reads the home-zone preference, which pins the zone on the first run.
        virtual void pinHomeZone() = 0;
        virtual HotKeys::Outcome registerHotKey(quint32 identifier, int key, std::function<void()> action) = 0;
        virtual bool registerLoginItem() = 0;
        virtual void beep() = 0;
    };

    // The windows and the status item. Each step names the window it opens or repaints; a
    // window this build does not have says so in its own implementation.
    class Surfaces {
    public:
        virtual ~Surfaces() = default;
        virtual void makeStatus() = 0;
        // The tray item's menu, which the main menu fills once.
        [[nodiscard]] virtual QMenu& statusMenu() = 0;
        virtual void shoot() = 0;
        virtual void showWeek(bool focus) = 0;
        virtual void rebuildWeek() = 0;
        [[nodiscard]] virtual bool weekIsKey() const = 0;
        // The week window's model, while it exists: paging, zoom and mode.
        virtual void weekBack() = 0;
        virtual void weekForward() = 0;
        virtual void weekToday() = 0;
        virtual void weekZoom(int by) = 0;
        virtual void weekMode(int mode) = 0;
        [[nodiscard]] virtual bool panelShown() const = 0;
        virtual void showPanel() = 0;
        virtual void hidePanel() = 0;
        virtual void showCommand() = 0;
        // The trip review of the trip around the day, else of the one the user is on now.
        virtual void showAway(std::optional<Date> day) = 0;
        virtual void hideAway() = 0;
        virtual void showSettings() = 0;
        virtual void showWelcome() = 0;
        virtual void hideIsland() = 0;
        // The surface refresh, run in this order.
        virtual void styleCard() = 0;
        virtual void styleWeek() = 0;
        virtual void styleWelcome() = 0;
        virtual void updateStatus() = 0;
        virtual void checkMoment() = 0;
    };

    struct Parts {
        Defaults& defaults;
        NoticeHub& notices;
        Updater& updater;
        Calendar& calendar;
        System& system;
        Surfaces& surfaces;
        QStringList arguments;
        QString version;
    };

    explicit AppDelegate(Parts parts, QObject* parent = nullptr);
    ~AppDelegate() override;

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
    void showAway(std::optional<Date> day);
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
    [[nodiscard]] MainMenu::Actions menuActions();
    void later(std::function<void()> work);
    [[nodiscard]] std::optional<CalEvent> storedEvent(const std::optional<QString>& id) const;

    Parts parts_;
    std::unique_ptr<MainMenu> menu_;
};
