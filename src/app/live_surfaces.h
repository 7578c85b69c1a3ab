#pragma once

#include "shell/app_delegate.h"

class Defaults;
class IslandController;
class LivePanel;
class StatusController;
class Store;
class Travel;

// The delegate's surfaces: the tray item, the today panel and the island over the shared store,
// the travel estimator and the standard settings. The other windows (week, command bar,
// settings, welcome) are not part of this build yet: their steps open and redraw nothing.
class LiveSurfaces final : public AppDelegate::Surfaces {
public:
    LiveSurfaces(StatusController& status, IslandController& island, LivePanel& panel, Store& store, Travel& travel,
                 Defaults& defaults);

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
    [[nodiscard]] bool panelShown() const override;
    void showPanel() override;
    void hidePanel() override;
    void showCommand() override {}
    void showSettings() override {}
    void showWelcome() override {}
    void hideIsland() override;
    void styleCard() override;
    void styleWeek() override {}
    void styleWelcome() override {}
    void updateStatus() override;
    void checkMoment() override;

private:
    StatusController& status_;
    IslandController& island_;
    LivePanel& panel_;
    Store& store_;
    Travel& travel_;
    Defaults& defaults_;
};
