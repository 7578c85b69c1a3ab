#pragma once

#include "core/calendar_shape.h"
#include "core/palette.h"
#include "week/layout/week_layout.h"

class QPainter;

// An event outside the hours shown, as a slim chip at the top or bottom edge of its day with
// an arrow, the start time and, where there is room, the title.
struct EdgeChip {
    static constexpr double height = 18;

    WeekLayout::Chip chip;
    double columnX = 0; // the day column's x, with the hour margin
    double columnW = 0;
    double gridHeight = 0;
    CalendarShape shape = {};
    bool faded = false;

    // Never below 0, however narrow the column.
    [[nodiscard]] double width() const;
    [[nodiscard]] QRectF frame() const;
    [[nodiscard]] bool showsTitle() const { return width() >= 90; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString tooltip() const;
    [[nodiscard]] QString spoken() const;
    void paint(QPainter& painter, const Palette& palette) const;
};
