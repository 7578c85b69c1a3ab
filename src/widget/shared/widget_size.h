#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

// The widget's three families and the frames the desktop window gives each, in points.
enum class WidgetSize { small, medium, large };

namespace WidgetSizes {

// The whole tile: 170 × 170, 364 × 170 or 364 × 382.
QSizeF frame(WidgetSize size);
// What the face lays itself out in: the tile less its padding on every edge.
QSizeF content(WidgetSize size);
inline constexpr double padding = 16;
// "small", "medium" or "large"; none for any other word.
std::optional<WidgetSize> fromName(const QString& name);
// The family's word: "small", "medium" or "large".
QString name(WidgetSize size);

} // namespace WidgetSizes
