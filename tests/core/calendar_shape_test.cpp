/*
 * Pins the numbers, hues, names and menu order of the calendar shapes. The numbers run from 0 to 8
 * without a gap, and calendars are saved with them.
 */
#include "core/calendar_shape.h"

#include <gtest/gtest.h>

TEST(CalendarShape, RawValuesRoundTripAndOutOfRangeGivesNone)
{
    for (int raw = 0; raw <= 8; ++raw) {
        const auto shape = CalendarShape::fromRaw(raw);
        ASSERT_TRUE(shape.has_value()) << raw;
        EXPECT_EQ(shape->rawValue(), raw);
    }
    EXPECT_FALSE(CalendarShape::fromRaw(9).has_value());
    EXPECT_FALSE(CalendarShape::fromRaw(-1).has_value());
    // A shape built without a value is the dot.
    EXPECT_EQ(CalendarShape().value(), CalendarShape::dot);
}

TEST(CalendarShape, CrossLooksLikeDotButIsNeverOffered)
{
    EXPECT_EQ(CalendarShape(CalendarShape::cross).hue(), CalendarShape(CalendarShape::dot).hue());
    EXPECT_EQ(CalendarShape(CalendarShape::cross).name(), QStringLiteral("Cobalt"));
    // The cross still converts from its number, so a saved one can be read, but the menu must not
    // list it.
    EXPECT_FALSE(CalendarShape::menuOrder().contains(CalendarShape::cross));
    const QList<CalendarShape> expected{CalendarShape::plain, CalendarShape::dot, CalendarShape::square,
                                        CalendarShape::triangle, CalendarShape::ring, CalendarShape::diamond,
                                        CalendarShape::bar, CalendarShape::hollowSquare};
    // Compares the sequence as well as the members: eight of the nine shapes, with plain first.
    EXPECT_EQ(CalendarShape::menuOrder(), expected);
}

TEST(CalendarShape, FixedInkShapesHaveNoHue)
{
    // No hue is an empty optional and not 0, which would itself be a hue.
    EXPECT_FALSE(CalendarShape(CalendarShape::plain).hue().has_value());
    EXPECT_FALSE(CalendarShape(CalendarShape::hollowSquare).hue().has_value());
    EXPECT_EQ(CalendarShape(CalendarShape::square).hue(), 50.0);
    EXPECT_EQ(CalendarShape(CalendarShape::plain).name(), QStringLiteral("Default"));
    EXPECT_EQ(CalendarShape(CalendarShape::hollowSquare).name(), QStringLiteral("Muted"));
}
