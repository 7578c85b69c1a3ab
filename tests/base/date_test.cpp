/*
 * Checks Date as a count of seconds from the start of 2001 in UTC, with its conversions,
 * arithmetic and order.
 */
#include "base/date.h"

#include <gtest/gtest.h>

TEST(Date, ConvertsBetweenReferenceAndUnixSeconds)
{
    EXPECT_EQ(Date::fromUnix(978307200).secondsSinceReference(), 0);
    const Date date(800000000.25);
    EXPECT_DOUBLE_EQ(date.unix(), 1778307200.25);
    EXPECT_EQ(date.unixSeconds(), 1778307200);
    // The fraction goes after the shift to Unix time: 978307199.5 gives 978307199, while cutting
    // -0.5 to 0 first would give 978307200.
    EXPECT_EQ(Date(-0.5).unixSeconds(), 978307199);
}

TEST(Date, RoundTripsThroughQDateTimeToTheMillisecond)
{
    const Date date(789012345.678);
    const QDateTime utc = date.toQDateTime();
    EXPECT_EQ(utc.toString(Qt::ISODateWithMs), "2026-01-02T02:05:45.678Z");
    EXPECT_NEAR(Date::fromQDateTime(utc).secondsSinceReference(), 789012345.678, 1e-6);
    EXPECT_EQ(Date(0).toIsoString(), "2001-01-01T00:00:00.000Z");
}

TEST(Date, ArithmeticAndOrder)
{
    Date date(100);
    date += 50;
    EXPECT_EQ(date, Date(150));
    EXPECT_EQ(date - Date(100), 50);
    EXPECT_LT(date - 60, Date(100));
    EXPECT_LT(Date::distantPast(), Date(0));
    EXPECT_GT(Date::distantFuture(), Date::now());
}
