/*
 * Checks which event JoinNow::pick offers to join for a given list of events and a given time. The
 * helpers build events in memory at fixed times on one day, and pickedId reduces the result to an
 * id, or to nullopt when nothing qualifies, so that a test compares plain strings.
 */
#include "shell/join_now.h"

#include "support/event_builder.h"

#include <gtest/gtest.h>

namespace {

// 2026-03-02 at a time of the morning (UTC is enough here).
Date at(int hour, int minute)
{
    return Date::fromUnix(1772409600.0 + hour * 3600 + minute * 60);
}

CalEvent event(const char* id, Date start, Date end, std::optional<QString> conference)
{
    CalEvent made = EventBuilder(QString::fromLatin1(id)).from(start, end);
    made.edit().conferenceURL = std::move(conference);
    return made;
}

CalEvent call(const char* id, Date start, Date end)
{
    return event(id, start, end, QStringLiteral("https://meet.google.com/abc-defg-hij"));
}

std::optional<QString> pickedId(const QList<CalEvent>& today, Date now)
{
    const auto picked = JoinNow::pick(today, now);
    return picked ? std::optional((*picked)->id) : std::nullopt;
}

TEST(JoinNow, PicksTheRunningCallElseOneStartingWithinTenMinutes)
{
    const QList<CalEvent> one{call("ten", at(10, 0), at(10, 30))};
    EXPECT_EQ(pickedId(one, at(9, 55)), QStringLiteral("ten"));     // 300 s away
    EXPECT_EQ(pickedId(one, at(9, 45)), std::nullopt);              // 900 s away
    EXPECT_EQ(pickedId(one, at(9, 50)), std::nullopt);              // exactly 600 s: not below
    EXPECT_EQ(pickedId(one, at(10, 29)), QStringLiteral("ten"));
    EXPECT_EQ(pickedId(one, at(10, 30)), std::nullopt);             // ended

    // The running call stands second and the other starts in 300 s, inside the window, so neither
    // list order nor a near start may beat a call in progress.
    const QList<CalEvent> two{call("later", at(10, 5), at(11, 0)), call("running", at(9, 30), at(10, 30))};
    EXPECT_EQ(pickedId(two, at(10, 0)), QStringLiteral("running"));
}

TEST(JoinNow, OnlyCallLinksCount)
{
    // The first two events are in progress at 10:00 and would win if an ordinary web link or a
    // missing link counted; the call 480 s away is picked instead.
    const QList<CalEvent> events{event("web page", at(9, 0), at(11, 0), QStringLiteral("https://example.com/agenda")),
                                 event("no link", at(9, 0), at(11, 0), std::nullopt),
                                 call("soon", at(10, 8), at(10, 40))};
    EXPECT_EQ(pickedId(events, at(10, 0)), QStringLiteral("soon"));
    EXPECT_EQ(pickedId({}, at(10, 0)), std::nullopt);
}

} // namespace
