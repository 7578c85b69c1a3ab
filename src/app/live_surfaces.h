#pragma once

#include "shell/app_delegate.h"
#include "shell/login_item.h"

#include <memory>

class Defaults;
class IslandController;
class NoticeHub;
class SettingsWindow;
class StatusController;
class Store;
class Travel;
class Updater;

// The delegate's surfaces: the tray item and the island over the shared store, the travel
// estimator and the standard settings, and the settings window, made the first time it is
// shown. The other windows (week, panel, command bar, welcome) are not part of this build yet:
// their steps open and redraw nothing.
class LiveSurfaces final : public AppDelegate::Surfaces {
public:
    LiveSurfaces(StatusController& status, IslandController& island, Store& store, Travel& travel, Defaults& defaults,
                 NoticeHub& hub, Updater& updater);
    ~LiveSurfaces() override;

    // The composition root made the status controller, which put its item in the tray.
    void makeStatus() override {}
    void shoot() override {}
    void showWeek(bool) override {}
    void rebuildWeek() override {}
    [[nodiscard]] bool weekIsKey() const override { return false; }
    void weekBack() override {}
    void weekForward() override {}
    void weekToday() override {}
    void weekZoom(int) override {}
    void weekMode(int) override {}
    [[nodiscard]] bool panelShown() const override { return false; }
    void showPanel() override {}
    void hidePanel() override {}
    void showCommand() override {}
    void showSettings() override;
    void showWelcome() override {}
    void hideIsland() override;
    void styleCard() override {}
    void styleWeek() override {}
    void styleWelcome() override;
    void updateStatus() override;
    void checkMoment() override;

private:
    StatusController& status_;
    IslandController& island_;
    Store& store_;
    Travel& travel_;
    Defaults& defaults_;
    NoticeHub& hub_;
    Updater& updater_;
    LoginItem loginItem_ = LoginItem::standard();
    std::unique_ptr<SettingsWindow> settings_;
};
