#pragma once

#include "app/live_week.h"
#include "panel/away_window.h"
#include "shell/app_delegate.h"
#include "shell/login_item.h"

#include <memory>

class CalendarConnections;
class CommandAlerts;
class CommandWindow;
class Defaults;
class IslandController;
class LivePanel;
class NoticeHub;
class SettingsWindow;
class ShootRun;
class StatusController;
class Store;
class Travel;
class Updater;
class WelcomeWindow;

// The delegate's surfaces: the tray item, the today panel, the command bar and the island over
// the shared store, the travel estimator and the standard settings, and the settings window,
// made the first time it is shown, the welcome window, made each time it is shown and gone when
// closed, the week window and the trip review.
class LiveSurfaces final : public AppDelegate::Surfaces {
public:
    LiveSurfaces(StatusController& status, IslandController& island, LivePanel& panel, CommandWindow& command,
                 CommandAlerts& alerts, Store& store, Travel& travel, Defaults& defaults, NoticeHub& hub,
                 Updater& updater, CalendarConnections& connections);
    ~LiveSurfaces() override;

    // The composition root made the status controller, which put its item in the tray.
    void makeStatus() override {}
    [[nodiscard]] QMenu& statusMenu() override;
    // Screenshot mode: the run that pictures the windows instead of the normal start.
    void shoot() override;
    void showWeek(bool focus) override { week_.showWeek(focus); }
    void rebuildWeek() override { week_.rebuildWeek(); }
    [[nodiscard]] bool weekIsKey() const override { return week_.isKey(); }
    void weekBack() override;
    void weekForward() override;
    void weekToday() override;
    void weekZoom(int by) override;
    // Month and year pages are not part of this build: every mode opens the week.
    void weekMode(int mode) override;
    [[nodiscard]] bool panelShown() const override;
    void showPanel() override;
    void hidePanel() override;
    void showCommand() override;
    // Beeps when there is no trip around the day, nor one now.
    void showAway(std::optional<Date> day) override;
    void hideAway() override { away_.hideAway(); }
    void showSettings() override;
    // Closing it marks the first run as done and, at the first run, opens the week.
    void showWelcome() override;
    void hideIsland() override;
    void styleCard() override;
    void styleWeek() override { week_.styleWeek(); }
    [[nodiscard]] LiveWeek& week() { return week_; }
    void styleWelcome() override;
    void updateStatus() override;
    void checkMoment() override;

private:
    [[nodiscard]] WeekWindow::Callbacks weekCallbacks();

    StatusController& status_;
    IslandController& island_;
    LivePanel& panel_;
    CommandWindow& command_;
    CommandAlerts& alerts_;
    Store& store_;
    Travel& travel_;
    Defaults& defaults_;
    NoticeHub& hub_;
    Updater& updater_;
    LoginItem loginItem_ = LoginItem::standard();
    std::unique_ptr<SettingsWindow> settings_;
    CalendarConnections& connections_;
    std::unique_ptr<WelcomeWindow> welcome_;
    LiveWeek week_;
    AwayWindow away_{store_, [this](const CalEvent& event) { week_.showDay(event->start); }};
    std::unique_ptr<ShootRun> shootRun_;
};
