/*
 * Paints the tile as an opaque paper card with a thin edge and the count centred across it, in
 * colours mixed from the palette it is given.
 */
#include "week/more_chip.h"

#include "ui/colors.h"
#include "ui/shapes.h"
#include "ui/text_style.h"
#include "week/week_paint.h"

#include <QPainter>

void MoreChip::paint(QPainter& painter, const QRectF& frame, const Palette& palette) const
{
    if (frame.width() <= 0)
        return;
    const QColor paper = qColor(palette.paper);
    const QColor ink = qColor(palette.ink);
    painter.fillPath(Shapes::continuousRect(frame, 8), paper);
    painter.setPen(QPen(WeekPaint::over(paper, ink, strokeOpacity(palette.isNight)), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel in on each side, so the stroke, one wide, stays inside the frame; the radius
    // shrinks by the same half.
    painter.drawPath(Shapes::continuousRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 7.5));
    const TextStyle style = TextStyle::system(11, QFont::DemiBold);
    const QString text = label();
    painter.setPen(WeekPaint::faded(ink, 0.75));
    style.draw(painter, QPointF(frame.center().x() - style.width(text) / 2, frame.top() + 4 + style.ascent()), text);
}
