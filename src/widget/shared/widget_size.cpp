/*
 * Maps the widget's sizes to their frames, content areas and names, and reads a name back into a
 * size.
 */
#include "widget/shared/widget_size.h"

namespace WidgetSizes {

QSizeF frame(WidgetSize size)
{
    switch (size) {
    case WidgetSize::small: return {170, 170};
    case WidgetSize::medium: return {364, 170};
    case WidgetSize::large: break;
    }
    // Large is returned after the switch, so every path gives a value.
    return {364, 382};
}

QSizeF content(WidgetSize size)
{
    // With a padding of 16 this gives 138 × 138, 332 × 138 and 332 × 350.
    return frame(size).shrunkBy({padding, padding, padding, padding});
}

std::optional<WidgetSize> fromName(const QString& name)
{
    // The match is exact, so "Small" gives none.
    if (name == QLatin1String("small"))
        return WidgetSize::small;
    if (name == QLatin1String("medium"))
        return WidgetSize::medium;
    if (name == QLatin1String("large"))
        return WidgetSize::large;
    return std::nullopt;
}

QString name(WidgetSize size)
{
    switch (size) {
    case WidgetSize::small: return QStringLiteral("small");
    case WidgetSize::medium: return QStringLiteral("medium");
    case WidgetSize::large: break;
    }
    return QStringLiteral("large");
}

} // namespace WidgetSizes
