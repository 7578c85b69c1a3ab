#pragma once

#include "week/layout/week_layout.h"
#include "week/week_drag.h"

#include <QPointF>

#include <optional>

// The pointer's work in the week grid, from press to release, as plain arithmetic: a block moved
// to another time or day, copied with Ctrl, stretched by an edge, or a new event drawn out on
// empty grid. Points are in the sliding layer of the grid, where x matches the layout's
// columns also while the days slide. Modifiers are read at every update: Shift snaps to the
// minute instead of the quarter hour, Ctrl turns a move into a copy. The grid reports a press
// only once the pointer has gone `moveDistance` (an edge: `edgeDistance`) from it, so that a
// shorter press stays a click.
class WeekGesture final {
public:
    // What an update did.
    enum class Step {
        none,        // nothing: no press, or cancelled
        began,       // the drag started
        changed,     // the drag record changed or was set again
        copyChanged, // as `changed`, and Ctrl was pressed or let go
    };

    static constexpr double snap = 15;
    static constexpr double latestStart = 1425; // 23:45
    static constexpr double shortest = 15;
    static constexpr double moveDistance = 4; // a move or create starts this far from the press
    static constexpr double edgeDistance = 1; // an edge drag starts this far

    // A press on a block (kind move) or on one of its edges (top, bottom).
    void pressBlock(const WeekLayout::Item& item, WeekDrag::Kind kind, QPointF at);
    // A press on empty grid or a routine ground of a day: a create drag.
    void pressDay(const WeekLayout& layout, int day, QPointF at);
    Step update(const WeekLayout& layout, QPointF at, Qt::KeyboardModifiers modifiers);
    // Escape during a drag: the drag is dropped and the rest of the gesture ignored. True when
    // a drag was running.
    bool cancel();
    // The end of the gesture: the drag to act on, or none (no drag began, or it was cancelled).
    std::optional<WeekDrag> release();

    [[nodiscard]] const std::optional<WeekDrag>& drag() const { return drag_; }
    [[nodiscard]] bool pressed() const { return press_.has_value(); }

    // The minute of the day at a height in the grid.
    static double minuteAt(const WeekLayout& layout, double y);
    // Where a double click at a height makes a new event: its quarter hour, 0:00 to 23:45.
    static double createMinute(const WeekLayout& layout, double y);
    // `minutes` rounded to the nearest step, halves away from zero.
    static double snapped(double minutes, double step);

private:
    struct Press {
        WeekDrag::Kind kind = WeekDrag::Kind::create;
        std::optional<CalEvent> event;
        int dayKey = 0;
        QPointF at;
    };

    [[nodiscard]] WeekDrag blockDrag(const WeekLayout& layout, QPointF at, Qt::KeyboardModifiers modifiers) const;
    [[nodiscard]] WeekDrag createDrag(const WeekLayout& layout, QPointF at, Qt::KeyboardModifiers modifiers) const;

    std::optional<Press> press_;
    std::optional<WeekDrag> drag_;
    bool cancelled_ = false;
};
