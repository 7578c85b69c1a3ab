#pragma once

#include "week/week_window.h"

#include <functional>
#include <memory>

class Defaults;
class QMenuBar;
class Store;
class Travel;

// The delegate's week window: at most one, made on demand with a fresh model, brought forward
// by the rules of the caller's wish and the settings window, repainted for the time of day,
// replaced when the week start changes, and let go when it closes.
class LiveWeek {
public:
    struct Host {
        // The callbacks a new window hands its bar and pages.
        std::function<WeekWindow::Callbacks()> callbacks;
        // The settings window while it is shown, else none.
        std::function<QWidget*()> shownSettings = [] { return nullptr; };
        // Screenshot mode: the window shows invisibly.
        std::function<bool()> screenshot = [] { return false; };
    };

    LiveWeek(Store& store, Travel& travel, Defaults& defaults, Host host);
    ~LiveWeek();

    void showWeek(bool focus);
    // Brings the window forward with the keyboard, on the week page that shows the day.
    void showDay(Date day);
    void rebuildWeek();
    void styleWeek();
    void releaseWeek();

    // Fills a new window's menu bar with the application's menus.
    std::function<void(QMenuBar&)> menus;

    // The window while it exists.
    [[nodiscard]] WeekWindow* window() const { return week_.get(); }
    [[nodiscard]] WeekModel* model() const { return week_ ? &week_->model() : nullptr; }
    [[nodiscard]] bool isKey() const;

private:
    void build();

    Store& store_;
    Travel& travel_;
    Defaults& defaults_;
    Host host_;
    std::unique_ptr<WeekWindow> week_;
};
