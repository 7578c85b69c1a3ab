/*
 * Checks how DayModel splits a day at the current time into one current event, those to come and
 * those done, how it picks a row's style, and which events aheadOf keeps for the coming week. The
 * split is asked again after each change to now, so one event moves from upcoming through current
 * to done. Comparing ids in order tests both the choice and the sorting.
 */
#include "reading/day_model.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

QStringList ids(const QList<CalEvent>& events)
{
    QStringList found;
    for (const CalEvent& event : events)
        found.append(event->id);
    return found;
}

TEST(DayModel, InProgressUpcomingAndDone)
{
    DayModel day;
    // The spans overlap on purpose: 9:00 to 11:30, 10:00 to 11:00 and 10:30 to 11:00, with the
    // last event clear of them at 14:00.
    day.today = {minutes(QStringLiteral("Long"), at(2025, 3, 4, 9), 150, QStringLiteral("long")),
                 minutes(QStringLiteral("Short"), at(2025, 3, 4, 10), 60, QStringLiteral("short")),
                 minutes(QStringLiteral("Same end"), at(2025, 3, 4, 10, 30), 30, QStringLiteral("same")),
                 minutes(QStringLiteral("Later"), at(2025, 3, 4, 14), 30, QStringLiteral("later"))};

    // Three events are running; the one that ends first is current. The others appear neither as
    // upcoming nor as done.
    day.now = at(2025, 3, 4, 10, 45);
    EXPECT_EQ((*day.current())->id, u"short"); // ends with "same", listed first
    EXPECT_EQ(ids(day.upcoming()), QStringList({"later"}));
    EXPECT_TRUE(day.done().isEmpty());

    // An end is exclusive: at 11:00 sharp the two events ending then are done, and the longer one
    // becomes current.
    day.now = at(2025, 3, 4, 11);
    EXPECT_EQ((*day.current())->id, u"long");
    EXPECT_EQ(ids(day.upcoming()), QStringList({"later"}));
    EXPECT_EQ(ids(day.done()), QStringList({"short", "same"}));

    // A start is inclusive, so an event beginning now is current and no longer upcoming.
    day.now = at(2025, 3, 4, 10);
    EXPECT_EQ((*day.current())->id, u"short");
    EXPECT_FALSE(ids(day.upcoming()).contains(QStringLiteral("short")));

    day.now = at(2025, 3, 4, 20);
    EXPECT_FALSE(day.current());
    EXPECT_EQ(day.done().size(), 4);
}

TEST(DayModel, RowStyles)
{
    DayModel day;
    const CalEvent gym = minutes(QStringLiteral("Gym"), at(2025, 3, 4, 7), 30);
    EXPECT_EQ(day.style(gym), DayRowStyle::plain);
    day.rhythm = Rhythm({}, {{QStringLiteral("gym"), true}});
    EXPECT_EQ(day.style(gym), DayRowStyle::routine);
    // 1799 seconds is one short of the half hour that was routine just above, and the style falls
    // back to plain. A guest or a place has the same effect in the next two checks.
    EXPECT_EQ(day.style(event(QStringLiteral("Gym"), gym->start, gym->start + 1799)), DayRowStyle::plain);
    EXPECT_EQ(day.style(withGuests(gym, 1)), DayRowStyle::plain);
    EXPECT_EQ(day.style(placed(gym, QStringLiteral("McFit, Schönhauser Allee 10"))), DayRowStyle::plain);
    EXPECT_EQ(day.style(minutes(QStringLiteral("Board meeting"), gym->start, 60)), DayRowStyle::news);
}

TEST(DayModel, AheadHoldsTheTimedEventsOfTheNextSevenDays)
{
    const Date now = at(2025, 3, 4, 15);
    // From 4 March the range runs from midnight on the 5th up to, but not including, midnight on
    // the 12th. Midnight to 23:58 counts as a whole day and is dropped, while 23:57:59 is kept.
    // Starting at 00:01 keeps an event too, but 24 hours from any start is dropped.
    const QList<CalEvent> events{
        minutes(QStringLiteral("Today"), at(2025, 3, 4, 18), 30, QStringLiteral("today")),
        minutes(QStringLiteral("Midnight"), at(2025, 3, 5), 30, QStringLiteral("midnight")),
        event(QStringLiteral("Block"), at(2025, 3, 6), at(2025, 3, 6, 23, 58), QStringLiteral("block")),
        event(QStringLiteral("Almost"), at(2025, 3, 6), at(2025, 3, 6, 23, 57, 59), QStringLiteral("almost")),
        event(QStringLiteral("Late start"), at(2025, 3, 7, 0, 1), at(2025, 3, 7, 23, 59), QStringLiteral("late")),
        event(QStringLiteral("Day less a second"), at(2025, 3, 8, 9), at(2025, 3, 9, 8, 59, 59), QStringLiteral("short")),
        event(QStringLiteral("Whole day"), at(2025, 3, 8, 9), at(2025, 3, 9, 9), QStringLiteral("whole")),
        minutes(QStringLiteral("Twin B"), at(2025, 3, 10, 9), 30, QStringLiteral("twinB")),
        minutes(QStringLiteral("Twin A"), at(2025, 3, 10, 9), 30, QStringLiteral("twinA")),
        minutes(QStringLiteral("Eighth day"), at(2025, 3, 12), 30, QStringLiteral("eighth")),
    };
    CalEvent allDay = event(QStringLiteral("Holiday"), at(2025, 3, 7), at(2025, 3, 8), QStringLiteral("allday"));
    allDay.edit().isAllDay = true;
    QList<CalEvent> shuffled = events;
    shuffled.prepend(allDay);
    // After the prepend this swaps "Today" with "Day less a second", so the result must be sorted
    // by start. The twins share a start and keep their list order, B before A.
    std::swap(shuffled[1], shuffled[6]);
    EXPECT_EQ(ids(DayModel::aheadOf(now, shuffled)),
              QStringList({"midnight", "almost", "late", "short", "twinB", "twinA"}));
}

TEST(DayModel, AheadCountsLocalDaysAcrossDaylightSaving)
{
    // Clocks go forward in Berlin on 30 March 2025: that week is an hour short.
    const Date now = at(2025, 3, 27, 12);
    // The seven days are 28 March to 3 April. Adding 7 × 24 hours to midnight on the 28th would
    // reach 01:00 on 4 April and let in "Out".
    const QList<CalEvent> events{minutes(QStringLiteral("Last"), at(2025, 4, 3, 23, 30), 15, QStringLiteral("last")),
                                 minutes(QStringLiteral("Out"), at(2025, 4, 4), 15, QStringLiteral("out"))};
    EXPECT_EQ(ids(DayModel::aheadOf(now, events)), QStringList({"last"}));
}

} // namespace
