#pragma once

#include "core/rgb.h"

#include <QList>
#include <QString>

#include <optional>

// The marker of a calendar wherever its events appear. Stored everywhere as its integer raw
// value (0…8); each shape also carries the hue its colour is made from and a name for menus.
class CalendarShape final {
public:
    enum Value : int { dot = 0, square, triangle, diamond, ring, hollowSquare, bar, cross, plain };

    constexpr CalendarShape() = default;
    constexpr CalendarShape(Value value) : value_(value) {}

    // 0…8 give a shape; anything else gives none.
    static std::optional<CalendarShape> fromRaw(qint64 raw);
    // Every case, in raw-value order.
    static const QList<CalendarShape>& allCases();
    // The shapes offered in menus; `cross` is never offered.
    static const QList<CalendarShape>& menuOrder();

    [[nodiscard]] constexpr int rawValue() const { return value_; }
    [[nodiscard]] constexpr Value value() const { return value_; }
    constexpr bool operator==(const CalendarShape&) const = default;
    // The OKLCH hue in degrees; none for the two shapes drawn in a fixed ink.
    [[nodiscard]] std::optional<double> hue() const;
    // The name the pen menus show.
    [[nodiscard]] QString name() const;
    // The shape's colour by day or by night.
    [[nodiscard]] Rgb color(bool night) const;

private:
    Value value_ = dot;
};

inline size_t qHash(CalendarShape shape, size_t seed = 0) noexcept
{
    return size_t(shape.rawValue()) ^ seed;
}
