#pragma once

#include "core/palette.h"
#include "week/layout/week_layout.h"
#include "week/week_drag.h"

class QPainter;

// The live preview of a drag: a tinted card where the event will be and how long, with its
// title and new times; dashed while the move is being made.
struct DragGhost {
    WeekDrag drag;
    const WeekLayout& layout;
    bool pending = false;

    [[nodiscard]] Date start() const;
    [[nodiscard]] Date end() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString timeLine() const;
    // In grid coordinates, in the drag's day column (the last one for a day past the days).
    [[nodiscard]] QRectF frame() const;
    void paint(QPainter& painter, const Palette& palette) const;
};
