#pragma once

#include "week/day_offset.h"

#include <QRectF>

class QPainter;
class QPixmap;

// Where the content that moves with the days is drawn: shifted by the slide's offset less the
// x of the week's first day in the content, and, when masked, never over the hour margin (it
// shows from 4 points left of the margin's trailing edge onwards).
struct Sliding {
    const DayOffset& offset;
    bool masked = false;
    double lead = 0;  // x of the week's first day inside the content
    double width = 0; // width of the area the content is shown in
    double axis = 0;  // width of the hour margin at the leading side

    // The content's horizontal shift.
    [[nodiscard]] double shift() const { return offset.x() - lead; }
    // The part of the area the content may cover, `height` high.
    [[nodiscard]] QRectF window(double height) const;
    // Draws a layer made of the content (at the layer's device pixel ratio) into its place.
    void draw(QPainter& painter, const QPixmap& layer, double top = 0) const;
};
