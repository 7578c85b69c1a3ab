#pragma once

#include "core/palette.h"
#include "week/layout/week_layout.h"

#include <optional>

class QPainter;

// The hour margin left of the day columns: an hour label per hour line and, with a second
// clock, what each line means in the second zone for the focus day (the day under the pointer
// when the days' clocks differ, else today or the first day shown). While the focus moves, the
// second clock's digits roll over from the day it left.
struct ClockMargin {
    const WeekLayout& L;
    Palette pal;
    std::optional<int> focus;  // the focused day's key
    std::optional<int> was {}; // the key the focus left
    qreal roll = 1;            // how far the digits have rolled from `was` to `focus`

    // Width of the second clock's column: 34 with a 24-hour clock, else 40.
    [[nodiscard]] static double secondWidth();
    // Whether hour h gives way to the now time drawn on its line.
    [[nodiscard]] bool hidesHour(int h) const;
    void paint(QPainter& painter) const;
};

// The corner above the margin, in the day-header row: short names of the two clocks.
struct ClockCorner {
    const WeekLayout& L;
    Palette pal;
    std::optional<int> focus;
    std::optional<int> was {};
    qreal roll = 1;

    [[nodiscard]] QString mainTag() const { return mainTag(focus); }
    [[nodiscard]] QString mainTag(std::optional<int> key) const;
    [[nodiscard]] QString mainHelp() const;
    [[nodiscard]] QString secondTag() const { return secondTag(focus); }
    [[nodiscard]] QString secondTag(std::optional<int> key) const;
    [[nodiscard]] QString secondHelp() const;
    // Where each tag lies in the header row.
    [[nodiscard]] QRectF mainRect() const;
    [[nodiscard]] QRectF secondRect() const;
    void paint(QPainter& painter) const;
};
