/*
 * Draws a prepared pixmap at the slide's current shift, clipped to the window the hour margin
 * leaves free.
 */
#include "week/sliding.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr double maskReach = 4; // the content shows this far into the hour margin
}

QRectF Sliding::window(double height) const
{
    const double from = masked ? axis - maskReach : 0;
    return { from, 0, width - from, height };
}

void Sliding::draw(QPainter& painter, const QPixmap& layer, double top) const
{
    // Device pixels to points: 200 pixels at ratio 2 make 100.
    const double height = layer.height() / layer.devicePixelRatio();
    painter.save();
    painter.setClipRect(window(height).translated(0, top));
    painter.drawPixmap(QPointF(shift(), top), layer);
    painter.restore();
}
