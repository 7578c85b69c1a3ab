#pragma once

#include "shell/app_delegate.h"
#include "shell/login_item.h"

#include <memory>

class CommandWindow;
class Defaults;
class IslandController;
class LivePanel;
class NoticeHub;
class SettingsWindow;
class StatusController;
class Store;
class Travel;
class Updater;

// The delegate's surfaces: the tray item, the today panel, the command bar and the island over
// the shared store, the travel estimator and the standard settings, and the settings window,
// made the first time it is shown. The week and welcome windows are not part of this build yet:
// their steps open and redraw nothing, but for the welcome window's stand-in.
class LiveSurfaces final : public AppDelegate::Surfaces {
public:
    LiveSurfaces(StatusController& status, IslandController& island, LivePanel& panel, CommandWindow& command,
                 Store& store, Travel& travel, Defaults& defaults, NoticeHub& hub, Updater& updater,
                 std::function<void()> welcome);
    ~LiveSurfaces() override;

    // The composition root made the status controller, which put its item in the tray.
    void makeStatus() override {}
    [[nodiscard]] QMenu& statusMenu() override;
    void shoot() override {}
    void showWeek(bool) override {}
    void rebuildWeek() override {}
    [[nodiscard]] bool weekIsKey() const override { return false; }
    void weekBack() override {}
    void weekForward() override {}
    void weekToday() override {}
    void weekZoom(int) override {}
    void weekMode(int) override {}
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
    void styleWeek() override {}
    void styleWelcome() override;
    void updateStatus() override;
    void checkMoment() override;

private:
    StatusController& status_;
    IslandController& island_;
    LivePanel& panel_;
    CommandWindow& command_;
    Store& store_;
    Travel& travel_;
    Defaults& defaults_;
    NoticeHub& hub_;
    Updater& updater_;
    LoginItem loginItem_ = LoginItem::standard();
    std::unique_ptr<SettingsWindow> settings_;
    std::function<void()> welcome_;
};
