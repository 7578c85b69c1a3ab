#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QStringView>

// The symbol glyphs the views name ("xmark", "arrow.turn.up.right"), drawn as vector paths so
// they look the same everywhere without a symbol font. A glyph is a stroked line drawing whose
// stroke grows with the weight, sized like a letter of the given point size.
namespace Symbols {

// Whether a glyph of that name exists.
bool has(QStringView name);

// The glyph's filled outline centred on `centre`; empty for an unknown name.
QPainterPath path(QStringView name, QPointF centre, qreal points, QFont::Weight weight);

} // namespace Symbols
