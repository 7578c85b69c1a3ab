#pragma once

#include "week/escape_watch.h"
#include "week/layout/week_layout.h"
#include "week/week_gesture.h"
#include "week/week_moves.h"

#include <QObject>
#include <QPointF>

#include <optional>

// The grid's pointer gestures as the grid widget feeds them: presses, moves and releases in the
// sliding layer's points. While a drag runs the pointer shows a closed hand (a copying one with
// Ctrl) and Escape cancels it; its release goes to the moves.
class GridGestures final : public QObject {
    Q_OBJECT
public:
    explicit GridGestures(WeekMoves& moves, QObject* parent = nullptr);
    ~GridGestures() override;

    void pressBlock(const WeekLayout::Item& item, WeekDrag::Kind kind, QPointF at);
    void pressDay(const WeekLayout& layout, int day, QPointF at);
    void move(const WeekLayout& layout, QPointF at, Qt::KeyboardModifiers modifiers);
    void release(const WeekLayout& layout);
    // A double click on empty grid or a ground of a day, at a height in the grid.
    void doubleClickDay(const WeekLayout& layout, int day, double y);

    [[nodiscard]] const std::optional<WeekDrag>& drag() const { return gesture_.drag(); }
    [[nodiscard]] bool pressed() const { return gesture_.pressed(); }
    // Whether this event's block is the one being moved or resized, until the store has answered.
    [[nodiscard]] bool isDragged(const CalEvent& event) const;
    // The drag to preview, else the move under way (drawn dashed).
    [[nodiscard]] std::optional<WeekDrag> ghost() const;
    [[nodiscard]] bool ghostPending() const { return !drag() && moves_.pending().has_value(); }

Q_SIGNALS:
    // The drag or the move under way changed: the ghost and the dimmed block follow.
    void changed();

private:
    void cancel();
    void showCursor(bool copy);
    void endCursor();

    WeekMoves& moves_;
    WeekGesture gesture_;
    EscapeWatch escape_;
    bool cursorSet_ = false;
};
