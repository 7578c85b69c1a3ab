/*
 * Turns a stored number into a shape, and a shape into its menu name and colour. color() gives two
 * shapes a fixed ink and builds the others from hue().
 */
#include "core/calendar_shape.h"

#include "core/ink.h"

std::optional<CalendarShape> CalendarShape::fromRaw(qint64 raw)
{
    // The range test needs `dot` first, `plain` last and no gaps between them in the enum. It runs
    // on the full 64-bit number, before the cast could narrow it: -1 and 9 both give none.
    if (raw < dot || raw > plain)
        return std::nullopt;
    return CalendarShape(Value(raw));
}

const QList<CalendarShape>& CalendarShape::allCases()
{
    static const QList<CalendarShape> cases{dot, square, triangle, diamond, ring,
                                            hollowSquare, bar, cross, plain};
    return cases;
}

const QList<CalendarShape>& CalendarShape::menuOrder()
{
    static const QList<CalendarShape> order{plain, dot, square, triangle, ring,
                                            diamond, bar, hollowSquare};
    return order;
}

std::optional<double> CalendarShape::hue() const
{
    switch (value_) {
    case dot:
    // `cross` shares the hue of `dot` here and its name in name(), so only the marker tells them
    // apart.
    case cross:
        return 258;
    case square:
        return 50;
    case triangle:
        return 333;
    case diamond:
        return 12;
    case ring:
        return 230;
    case bar:
        return 294;
    case hollowSquare:
    case plain:
        return std::nullopt;
    }
    return std::nullopt;
}

QString CalendarShape::name() const
{
    switch (value_) {
    case dot:
    case cross:
        return QStringLiteral("Cobalt");
    case square:
        return QStringLiteral("Terracotta");
    case triangle:
        return QStringLiteral("Plum");
    case diamond:
        return QStringLiteral("Crimson");
    case ring:
        return QStringLiteral("Petrol");
    case hollowSquare:
        return QStringLiteral("Muted");
    case bar:
        return QStringLiteral("Violet");
    case plain:
        return QStringLiteral("Default");
    }
    return {};
}

Rgb CalendarShape::color(bool night) const
{
    switch (value_) {
    case hollowSquare:
        return night ? Ink::nightQuiet : Ink::quiet;
    case plain:
        return night ? Ink::nightInk : Ink::ink;
    default:
        break;
    }
    // Each shape that gets here has a hue, so the fallback 0 only satisfies the optional. Night
    // raises the lightness from 0.46 to 0.80 and lowers the chroma slightly.
    return night ? Ink::oklch(0.80, 0.12, hue().value_or(0), 0.08) : Ink::oklch(0.46, 0.13, hue().value_or(0), 0.08);
}
