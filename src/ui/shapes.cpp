#include "ui/shapes.h"

#include <algorithm>

namespace {

// How far along each side a continuous corner's curve begins, in radii.
constexpr qreal cornerExtent = 1.28195;
// Where the curve's control points sit, as a share of that extent from the corner.
constexpr qreal controlShare = 0.36;

} // namespace

namespace Shapes {

QPainterPath continuousRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    const qreal e = std::clamp(radius * cornerExtent, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (e <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal c = e * controlShare;
    const qreal l = rect.left();
    const qreal r = rect.right();
    const qreal t = rect.top();
    const qreal b = rect.bottom();
    path.moveTo(l + e, t);
    path.lineTo(r - e, t);
    path.cubicTo(r - c, t, r, t + c, r, t + e);
    path.lineTo(r, b - e);
    path.cubicTo(r, b - c, r - c, b, r - e, b);
    path.lineTo(l + e, b);
    path.cubicTo(l + c, b, l, b - c, l, b - e);
    path.lineTo(l, t + e);
    path.cubicTo(l, t + c, l + c, t, l + e, t);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    return continuousRect(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath circle(const QRectF& rect)
{
    const qreal side = std::min(rect.width(), rect.height());
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, side, side).translated(rect.center() - QPointF(side / 2, side / 2)));
    return path;
}

} // namespace Shapes
