#pragma once

#include "base/date.h"

#include <QWidget>

#include <functional>
#include <optional>

class Store;
class WeekBar;
class WeekModel;

// The week window's bar bound to the store and the window's model: the page's first day, the
// time, how far the page is from today, the heading of a month or year page and today's
// headline; its buttons page the model and reach the shell through the callbacks. It moves
// today's page on to the new day when the store's clock passes midnight.
class LiveWeekBar final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<bool()> glyphHidden = [] { return false; };
        std::function<void()> onPanel = [] {};
        std::function<int()> onShare = [] { return 0; };
        std::function<void()> onNew = [] {};
        std::function<void()> onSettings = [] {};
    };

    LiveWeekBar(Store& store, WeekModel& model, Callbacks callbacks, QWidget* parent = nullptr);

    [[nodiscard]] WeekBar& bar() const { return *bar_; }
    // Reads the store and the model again.
    void refresh();

private:
    [[nodiscard]] std::optional<QString> heading() const;
    [[nodiscard]] std::optional<QString> headline() const;
    [[nodiscard]] int offset() const;
    void headlineClicked();
    void clockMoved();

    Store& store_;
    WeekModel& model_;
    Callbacks callbacks_;
    WeekBar* bar_;
    Date day_;
};
