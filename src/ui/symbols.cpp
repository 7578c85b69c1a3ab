/*
 * Turns a glyph name into a fillable outline. The name is looked up in a fixed table whose entries
 * point to functions that draw bare lines in unit coordinates; path scales and moves those lines
 * to the wanted spot and then strokes them into an outline. Views therefore fill the result and
 * need no pen.
 */
#include "ui/symbols.h"

#include <QPainterPathStroker>

namespace {

// Glyph drawings in a box of one point size, centred on the origin, y growing downwards.
QPainterPath xmark()
{
    // The ends stop short of the box's edge at 0.5 because the stroke adds to them: at the
    // thinnest share, 0.09, round caps reach 0.045 further, to about 0.365 along each axis.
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
    // The curve rounds the bend between the upright and the horizontal line, with its control
    // point at the square corner.
    path.quadTo(-0.34, -0.16, -0.18, -0.16);
    path.lineTo(0.38, -0.16);
    path.moveTo(0.14, -0.40);
    path.lineTo(0.38, -0.16);
    path.lineTo(0.14, 0.08);
    return path;
}

QPainterPath chevronLeft()
{
    QPainterPath path;
    path.moveTo(0.14, -0.36);
    path.lineTo(-0.18, 0.0);
    path.lineTo(0.14, 0.36);
    return path;
}

QPainterPath chevronRight()
{
    // Mirroring keeps the pair symmetrical: the tip at x = -0.18 lands at 0.18, so a change to the
    // left one carries over.
    return QTransform::fromScale(-1, 1).map(chevronLeft());
}

QPainterPath arrowUp()
{
    QPainterPath path;
    path.moveTo(0.0, 0.40);
    path.lineTo(0.0, -0.36);
    path.moveTo(-0.28, -0.10);
    path.lineTo(0.0, -0.38);
    path.lineTo(0.28, -0.10);
    return path;
}

QPainterPath arrowDown()
{
    return QTransform::fromScale(1, -1).map(arrowUp());
}

QPainterPath arrowUturnBackward()
{
    QPainterPath path;
    path.moveTo(-0.14, -0.40);
    path.lineTo(-0.38, -0.16);
    path.lineTo(-0.14, 0.08);
    path.moveTo(-0.38, -0.16);
    path.lineTo(0.12, -0.16);
    // Two curves meeting at x = 0.40 make the turn, from the upper line at y = -0.16 round to the
    // lower one at 0.42.
    path.cubicTo(0.30, -0.16, 0.40, -0.02, 0.40, 0.13);
    path.cubicTo(0.40, 0.28, 0.30, 0.42, 0.12, 0.42);
    path.lineTo(-0.06, 0.42);
    return path;
}

QPainterPath plus()
{
    QPainterPath path;
    path.moveTo(0.0, -0.36);
    path.lineTo(0.0, 0.36);
    path.moveTo(-0.36, 0.0);
    path.lineTo(0.36, 0.0);
    return path;
}

// Three dots: rings so small that their stroke fills them.
QPainterPath ellipsis()
{
    QPainterPath path;
    for (const qreal x : {-0.34, 0.0, 0.34})
        path.addEllipse(QPointF(x, 0.0), 0.05, 0.05);
    return path;
}

// A ring with eight teeth.
QPainterPath gearshape()
{
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), 0.2, 0.2);
    for (int tooth = 0; tooth < 8; ++tooth) {
        // Eight steps of 45 degrees close the circle. Each tooth starts at 0.3, inside the rim of
        // radius 0.34, so the two join.
        const QTransform turn = QTransform().rotate(45.0 * tooth);
        path.moveTo(turn.map(QPointF(0.3, 0)));
        path.lineTo(turn.map(QPointF(0.44, 0)));
    }
    path.addEllipse(QPointF(0, 0), 0.34, 0.34);
    return path;
}

struct Glyph {
    QStringView name;
    // A function rather than a finished path, which lets the table be constexpr and builds a
    // drawing only when it is asked for.
    QPainterPath (*draw)();
};

// Names match exactly, and a drawing can be reached only through an entry here.
constexpr Glyph glyphs[] = {
    { u"xmark", xmark },
    { u"arrow.turn.up.right", arrowTurnUpRight },
    { u"arrow.uturn.backward", arrowUturnBackward },
    { u"chevron.left", chevronLeft },
    { u"chevron.right", chevronRight },
    { u"plus", plus },
    { u"ellipsis", ellipsis },
    { u"gearshape", gearshape },
    { u"arrow.up", arrowUp },
    { u"arrow.down", arrowDown },
};

const Glyph* find(QStringView name)
{
    for (const Glyph& glyph : glyphs) {
        if (glyph.name == name)
            return &glyph;
    }
    return nullptr;
}

// Stroke width as a share of the point size; heavier weights draw thicker lines.
qreal strokeShare(QFont::Weight weight)
{
    // The tests run from heaviest to lightest, since a bold weight would pass the later ones too.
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
    return find(name) != nullptr;
}

QPainterPath path(QStringView name, QPointF centre, qreal points, QFont::Weight weight)
{
    const Glyph* glyph = find(name);
    // Filling an empty path draws nothing, so an unknown name leaves a blank.
    if (!glyph)
        return {};
    const QPainterPath lines = glyph->draw();
    QTransform place;
    // Qt applies the later call first, so points are scaled about the origin and then moved: at 20
    // points around x = 50, a line end at 0.32 lands at 56.4.
    place.translate(centre.x(), centre.y());
    place.scale(points, points);
    QPainterPathStroker stroker;
    // The lines are already at full size when stroked, so the width is scaled as well: a medium
    // weight at 20 points gives 2.1.
    stroker.setWidth(strokeShare(weight) * points);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Simplifying merges strokes that overlap, as where the two lines of the xmark cross, into one
    // outline.
    return stroker.createStroke(place.map(lines)).simplified();
}

} // namespace Symbols
