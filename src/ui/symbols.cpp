#include "ui/symbols.h"

#include <QPainterPathStroker>

namespace {

// Glyph drawings in a box of one point size, centred on the origin, y growing downwards.
QPainterPath xmark()
{
    QPainterPath path;
    path.moveTo(-0.32, -0.32);
    path.lineTo(0.32, 0.32);
    path.moveTo(0.32, -0.32);
    path.lineTo(-0.32, 0.32);
    return path;
}

QPainterPath arrowTurnUpRight()
{
    QPainterPath path;
    path.moveTo(-0.34, 0.42);
    path.lineTo(-0.34, 0.0);
    path.quadTo(-0.34, -0.16, -0.18, -0.16);
    path.lineTo(0.38, -0.16);
    path.moveTo(0.14, -0.40);
    path.lineTo(0.38, -0.16);
    path.lineTo(0.14, 0.08);
    return path;
}

// Stroke width as a share of the point size; heavier weights draw thicker lines.
qreal strokeShare(QFont::Weight weight)
{
    if (weight >= QFont::Bold)
        return 0.14;
    if (weight >= QFont::DemiBold)
        return 0.12;
    if (weight >= QFont::Medium)
        return 0.105;
    return 0.09;
}

} // namespace

namespace Symbols {

bool has(QStringView name)
{
    return name == u"xmark" || name == u"arrow.turn.up.right";
}

QPainterPath path(QStringView name, QPointF centre, qreal points, QFont::Weight weight)
{
    QPainterPath lines;
    if (name == u"xmark")
        lines = xmark();
    else if (name == u"arrow.turn.up.right")
        lines = arrowTurnUpRight();
    else
        return {};
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(points, points);
    QPainterPathStroker stroker;
    stroker.setWidth(strokeShare(weight) * points);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(place.map(lines)).simplified();
}

} // namespace Symbols
