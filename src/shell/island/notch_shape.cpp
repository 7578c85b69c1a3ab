/*
 * Draws the outline as one closed path, from the top left corner down, along the bottom and up the
 * right side.
 */
#include "shell/island/notch_shape.h"

#include <algorithm>

QPainterPath NotchShape::path(const QRectF& rect) const
{
    // With a 200 by 40 rectangle at the origin and radii 6 and 10, the sides stand at x 6 and 194
    // and the flat bottom runs from 16 to 184.
    const qreal t = std::max<qreal>(topCornerRadius, 0);
    const qreal b = std::max<qreal>(bottomCornerRadius, 0);
    const qreal minX = rect.left();
    const qreal maxX = rect.right();
    const qreal minY = rect.top();
    const qreal maxY = rect.bottom();
    QPainterPath path;
    path.moveTo(minX, minY);
    path.quadTo(minX + t, minY, minX + t, minY + t);
    path.lineTo(minX + t, maxY - b);
    path.quadTo(minX + t, maxY, minX + t + b, maxY);
    path.lineTo(maxX - t - b, maxY);
    path.quadTo(maxX - t, maxY, maxX - t, maxY - b);
    path.lineTo(maxX - t, minY + t);
    path.quadTo(maxX - t, minY, maxX, minY);
    path.closeSubpath();
    return path;
}
