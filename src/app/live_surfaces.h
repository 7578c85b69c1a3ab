#pragma once

#include "app/live_week.h"
#include "shell/app_delegate.h"
#include "shell/login_item.h"

#include <memory>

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

// The delegate's surfaces: the tray item, the today panel, the command bar and the island over
// the shared store, the travel estimator and the standard settings, and the settings window,
// made the first time it is shown, and the week window. The welcome window is not part of this
// build yet: its steps open and redraw nothing, but for its stand-in.
class LiveSurfaces final : public AppDelegate::Surfaces {
public:
    LiveSurfaces(StatusController& status, IslandController& island, LivePanel& panel, CommandWindow& command,
                 CommandAlerts& alerts, Store& store, Travel& travel, Defaults& defaults, NoticeHub& hub,
                 Updater& updater, std::function<void()> welcome);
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
    void showSettings() override;
    // Stands in for the welcome window with the step a first run cannot do without: asking for
    // the calendar folder, which makes it. Only the window itself writes "launchedBefore".
    void showWelcome() override { welcome_(); }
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
    std::unique_ptr<ShootRun> shootRun_;
    std::function<void()> welcome_;
    LiveWeek week_;
};
