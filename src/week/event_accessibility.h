#pragma once

#include "reading/next_action.h"
#include "week/painted_cells.h"

#include <functional>

// How every event cell of the week reads to assistive technology: one button with the cell's
// label, opened by its default action, offering the event's main action by its words (or
// "Open link" for a link) and nothing more for an event without one.
struct EventAccessibility {
    QString label;
    std::function<void()> open;
    NextAction act;
    std::function<void()> perform;

    // The named action's title, none when the event has no action.
    [[nodiscard]] static std::optional<QString> actionName(const NextAction& act);
    // The cell as its widget lists it.
    [[nodiscard]] PaintedCells::Cell cell(QString id, QRectF rect) const;
};
