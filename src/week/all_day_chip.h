#pragma once

#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "core/palette.h"
#include "reading/next_action.h"

#include <QRectF>

class QPainter;

// One piece of an all-day bar in the band: a chip with the title in the calendar's colour,
// tinted by the sky at 9:00 of its first day, square on the sides where the event goes on.
struct AllDayChip {
    CalEvent event;
    bool before = false; // goes on before this piece
    bool after = false;  // goes on after it
    CalendarShape shape;
    Date now;
    NextAction action;
    bool hover = false;
    double opacity = 1; // another calendar has the focus

    // 9:00 of the start's day, whose sky tints the chip.
    [[nodiscard]] Date tintMoment() const;
    [[nodiscard]] double tint(bool night) const { return (night ? 0.22 : 0.12) + (hover ? 0.05 : 0); }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString tooltip() const;
    [[nodiscard]] QString spoken() const;
    void paint(QPainter& painter, const QRectF& frame, const Palette& palette) const;
};
