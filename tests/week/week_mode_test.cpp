/*
 * Checks that modes survive the way to raw text and back, and that text in another case, empty or
 * unknown gives none.
 */
#include "week/week_mode.h"

#include <gtest/gtest.h>

TEST(WeekMode, RawValuesRoundTripAndNothingElseMakesAMode)
{
    for (const WeekMode mode : WeekModes::all())
        EXPECT_EQ(WeekModes::fromRaw(WeekModes::rawValue(mode)), mode);
    EXPECT_EQ(WeekModes::rawValue(WeekMode::month), QStringLiteral("Month"));
    for (const char* other : {"week", "MONTH", "", "Day"})
        EXPECT_FALSE(WeekModes::fromRaw(QString::fromLatin1(other))) << other;
}
