#pragma once

#include <QPainterPath>
#include <QRectF>

// The island's outline: a top edge as wide as the rectangle that flares down into two sides
// inset by the top radius (like the ears of a camera housing), and a body with rounded bottom
// corners. A radius that is not positive counts as 0.
struct NotchShape {
    qreal topCornerRadius = 0;
    qreal bottomCornerRadius = 0;

    [[nodiscard]] QPainterPath path(const QRectF& rect) const;
};
