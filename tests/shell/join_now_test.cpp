#include "shell/join_now.h"

#include <gtest/gtest.h>

namespace {

// 2026-03-02 in seconds since 2001, at whole minutes of the morning (UTC is enough here).
Date at(int hour, int minute)
{
    return Date::fromUnix(1772409600.0 + hour * 3600 + minute * 60);
}

JoinNow::Candidate call(const char* id, Date start, Date end, bool isCall = true)
{
    return {QString::fromLatin1(id), start, end, false, isCall};
}

TEST(JoinNow, PicksTheRunningCallElseOneStartingWithinTenMinutes)
{
    const QList<JoinNow::Candidate> one{call("ten", at(10, 0), at(10, 30))};
    EXPECT_EQ(JoinNow::pick(one, at(9, 55)), QStringLiteral("ten"));     // 300 s away
    EXPECT_EQ(JoinNow::pick(one, at(9, 45)), std::nullopt);              // 900 s away
    EXPECT_EQ(JoinNow::pick(one, at(9, 50)), std::nullopt);              // exactly 600 s: not below
    EXPECT_EQ(JoinNow::pick(one, at(10, 29)), QStringLiteral("ten"));
    EXPECT_EQ(JoinNow::pick(one, at(10, 30)), std::nullopt);             // ended

    const QList<JoinNow::Candidate> two{call("later", at(10, 5), at(11, 0)), call("running", at(9, 30), at(10, 30))};
    EXPECT_EQ(JoinNow::pick(two, at(10, 0)), QStringLiteral("running"));
}

TEST(JoinNow, OnlyCallsCount)
{
    const QList<JoinNow::Candidate> events{call("web page", at(9, 0), at(11, 0), false),
                                           call("soon", at(10, 8), at(10, 40))};
    EXPECT_EQ(JoinNow::pick(events, at(10, 0)), QStringLiteral("soon"));
    EXPECT_EQ(JoinNow::pick({}, at(10, 0)), std::nullopt);
}

} // namespace
