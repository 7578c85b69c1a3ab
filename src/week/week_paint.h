#pragma once

#include "base/date.h"
#include "core/palette.h"
#include "core/sky.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;
class TextStyle;

// What the week page's painted cells share: the phase colour of a moment, colours laid on
// opaque paper (a translucent fill over paper is drawn as one opaque colour, which paints
// several times faster), and text placed in a box.
namespace WeekPaint {

// The sky phase of a moment.
Sky::Phase phase(Date moment);
// A colour with its opacity multiplied.
QColor faded(QColor color, double opacity);
// `color` at `opacity` laid on the opaque `under`, as one opaque colour.
QColor over(QColor under, QColor color, double opacity);
// The device pixels per point a painter draws at. A widget rendered into a picture reports its
// screen's ratio as its device's, whatever the picture's own; the painter's transform has the
// real one, so layers made at it are neither scaled down nor blurred up when drawn.
qreal scaleOf(const QPainter& painter);
// Fills a rectangle with a translucent colour in bands of 64 device rows. The raster engine
// hands a translucent fill of more rows than about 96 to the global thread pool in pieces and
// waits for them all, which costs far more than the fill itself: a 1-point rule down the grid
// took 0.2-0.4 ms that way, against microseconds in bands. The pixels are the same.
void fillTall(QPainter& painter, const QRectF& rect, QColor color);
// A rectangle of a size centred on a point.
QRectF centred(double cx, double cy, double w, double h);
// One line of text with its top at `top`, cut with "…" to `width`.
void line(QPainter& painter, const TextStyle& style, QColor color, QPointF top, double width,
          const QString& text);
// One line right-aligned in a box of `width` ending at x `right`.
void lineRight(QPainter& painter, const TextStyle& style, QColor color, double right, double top, double width,
               const QString& text);
// Up to `lines` lines broken between words; gives the height taken.
double lines(QPainter& painter, const TextStyle& style, QColor color, QPointF top, double width, int lines,
             const QString& text);

} // namespace WeekPaint
