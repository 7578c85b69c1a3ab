#pragma once

#include "panel/panel_actions.h"
#include "panel/today_panel.h"

class AppDelegate;
class Defaults;
class StatusController;
class Store;
class Travel;

// The today panel as the running program has it: the window over the shared store, placed at
// the tray item, and what each of its taps does. The panel closes before another window opens.
class LivePanel {
public:
    LivePanel(AppDelegate& delegate, StatusController& status, Store& store, Travel& travel, Defaults& defaults);

    [[nodiscard]] TodayPanel& window() { return window_; }
    // A fresh set of the panel's callbacks.
    [[nodiscard]] PanelActions actions();
    // Runs an event's main action, then redraws every surface.
    void perform(const NextAction& action, const CalEvent& event);
    // Puts the free time on the clipboard; the number of ranges offered.
    int copyFreeTime();

private:
    void notice(const PanelNotice& notice);
    void dismiss(const PanelNotice& notice);

    AppDelegate& delegate_;
    Store& store_;
    Defaults& defaults_;
    TodayPanel window_;
};
