#pragma once

#include "core/calendar_shape.h"
#include "core/palette.h"
#include "reading/next_action.h"
#include "week/layout/week_layout.h"

class QPainter;

// A routine event drawn as a faint band across its day column behind the blocks, with the
// routine's name once where the layout found room for it.
struct WeekGround {
    WeekLayout::Ground ground;
    double width = 0;
    Date now;
    CalendarShape shape;
    NextAction action;
    bool faded = false;
    bool hover = false;
    bool open = false;

    [[nodiscard]] bool ended() const { return ground.event->end <= now; }
    [[nodiscard]] double tint(bool night) const;
    [[nodiscard]] bool showsLabel() const;
    [[nodiscard]] QString spoken() const;
    // Paints the band with its top-left corner at `topLeft`, on the palette's paper.
    void paint(QPainter& painter, QPointF topLeft, const Palette& palette) const;
};
