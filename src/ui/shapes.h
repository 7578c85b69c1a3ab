#pragma once

#include <QPainterPath>
#include <QRectF>

// The rounded shapes the views fill and clip to.
namespace Shapes {

// A rectangle whose corners ease into the sides ("continuous" corners): each corner's curve
// starts about 1.28 radii from the corner instead of one radius, so the bend has no kink where
// the straight side ends. The extent is held to half the shorter side.
QPainterPath continuousRect(const QRectF& rect, qreal radius);

// A rectangle whose short sides are half circles, with continuous corners.
QPainterPath capsule(const QRectF& rect);

// A circle inscribed in the rectangle's centred square.
QPainterPath circle(const QRectF& rect);

} // namespace Shapes
