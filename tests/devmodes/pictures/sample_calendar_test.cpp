/*
 * Pins the fixed calendar that the sample pictures draw from, so that a changed event or rule
 * shows up here first. Times come from `at(day, hour, minute)`, where day 0 is one set Friday, and
 * so the results don't depend on today's date. The event lists are checked on their own, then
 * through the day model built for a given minute, which is asked for an event's shape and next
 * action. The week views' separate action rule is compared at the end.
 */
#include "base/day_calendar.h"
#include "devmodes/pictures/sample_calendar.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using Snapshots::at;

// The result refers into the list passed in, so that list must outlive it; the callers keep theirs
// in a local variable. An unknown id records a failure and yields the first event so that the test
// can go on, which needs a list that isn't empty.
const CalEvent& byId(const QList<CalEvent>& events, const QString& id)
{
    for (const CalEvent& event : events) {
        if (event->id == id)
            return event;
    }
    ADD_FAILURE() << "no event " << id.toStdString();
    return events.first();
}

TEST(SampleCalendar, TheFridayStartsAtLocalMidnight)
{
    const DayCalendar calendar = DayCalendar::current();
    const auto parts = calendar.components(Snapshots::day());
    // Weekdays count from Sunday as 1, which makes Friday 6.
    EXPECT_EQ(parts.weekday, 6);
    EXPECT_EQ(calendar.localDate(Snapshots::day()), QDate(2026, 9, 25));
    EXPECT_EQ(Snapshots::day(), calendar.startOfDay(Snapshots::day()));
    // Negative days reach back from the Friday: five days before the 25th is Sunday the 20th.
    EXPECT_EQ(calendar.localDate(at(-5, 8, 0)), QDate(2026, 9, 20));
}

TEST(SampleCalendar, TheWeekHoldsTheFridayAndTwentyMore)
{
    const QList<CalEvent> week = Snapshots::week();
    const QList<CalEvent> friday = Snapshots::friday();
    ASSERT_EQ(week.size(), 27);
    ASSERT_EQ(friday.size(), 7);
    // The Friday's events lead the week's list in the same order, so the first seven can be
    // compared as a block.
    EXPECT_EQ(week.mid(0, 7), friday);
    QSet<QString> ids;
    for (const CalEvent& event : week)
        ids.insert(event->id);
    // A set drops duplicates, so 27 entries mean that no id occurs twice. Lookups by id stop at
    // the first match and rely on this.
    EXPECT_EQ(ids.size(), 27);
    EXPECT_EQ(byId(week, "w14")->title, QStringLiteral("Farmers market"));
    EXPECT_TRUE(byId(week, "stay")->isAllDay);
    // The all-day stay ends at the midnight that opens Sunday, so Saturday is the last day it
    // covers.
    EXPECT_EQ(byId(week, "stay")->end, at(2, 0, 0));
    EXPECT_EQ(byId(week, "holiday")->calendarName, QStringLiteral("Holidays"));
}

TEST(SampleCalendar, EventsCarryTheirLinksAndAttendees)
{
    const QList<CalEvent> friday = Snapshots::friday();
    const CalEvent& standup = friday.at(0);
    ASSERT_EQ(standup->people.size(), 5);
    // The user comes last in the list of people and is marked as self.
    EXPECT_EQ(standup->people.last().name, QStringLiteral("You"));
    EXPECT_TRUE(standup->people.last().isSelf);
    EXPECT_EQ(standup->myResponse, QStringLiteral("accepted"));
    EXPECT_EQ(standup->source, CalEvent::Source::google);
    EXPECT_EQ(standup->account, Snapshots::sampleAccount);
    EXPECT_TRUE(friday.at(1)->conferenceURL->contains(QStringLiteral("pwd=kqv508")));
    EXPECT_TRUE(friday.at(2)->url.has_value());
    EXPECT_TRUE(friday.at(4)->location->startsWith(QStringLiteral("https://facetime.apple.com/join")));
    EXPECT_EQ(friday.at(5)->myResponse, QStringLiteral("needsAction"));
    EXPECT_EQ(friday.at(5)->calendarName, QStringLiteral("Studio"));
    EXPECT_TRUE(friday.at(6)->people.isEmpty());
    EXPECT_FALSE(friday.at(6)->myResponse.has_value());

    // The response is given as accepted, but without other attendees there is no invitation to
    // answer, so the built event carries neither a response nor people.
    const CalEvent alone = Snapshots::ev({"x", "Alone", at(0, 9, 0), at(0, 10, 0), "work", {}, {}, {}, {}, {},
                                          QStringLiteral("accepted")});
    EXPECT_FALSE(alone->myResponse.has_value());
    EXPECT_TRUE(alone->people.isEmpty());
}

TEST(SampleCalendar, TheDayModel)
{
    const DayModel model = Snapshots::model(at(0, 12, 40), true);
    ASSERT_TRUE(model.tomorrowFirst.has_value());
    EXPECT_EQ((*model.tomorrowFirst)->id, QStringLiteral("w14"));
    EXPECT_EQ(model.today, Snapshots::friday());
    EXPECT_TRUE(model.answered.isEmpty());
    EXPECT_FALSE(model.rhythm.has_value());
    const QList<CalEvent> week = Snapshots::week();
    EXPECT_EQ(model.shape(byId(week, "omar")), CalendarShape::square);
    EXPECT_EQ(model.shape(byId(week, "dinner")), CalendarShape::triangle);
    EXPECT_EQ(model.shape(byId(week, "holiday")), CalendarShape::dot);
}

TEST(SampleCalendar, TheNextActionRule)
{
    const QList<CalEvent> friday = Snapshots::friday();
    const CalEvent& jummah = byId(friday, "jummah");
    const CalEvent& sync = byId(friday, "omar");
    // The current time is part of the model, so each probe builds a new one for its minute.
    const auto actionAt = [](const CalEvent& event, int hour, int minute) {
        return Snapshots::model(at(0, hour, minute), false).action(event);
    };

    // The leave-by time is 12:52. At 12:40 it is twelve minutes off and already hot, at 12:55 it
    // has passed and the action is late, and by 13:20 there is nothing left to do.
    const NextAction early = actionAt(jummah, 12, 40);
    ASSERT_TRUE(early.is<NextAction::Leave>());
    EXPECT_EQ(early.as<NextAction::Leave>()->by, at(0, 12, 52));
    EXPECT_TRUE(early.as<NextAction::Leave>()->hot);
    EXPECT_FALSE(early.as<NextAction::Leave>()->late);
    const NextAction late = actionAt(jummah, 12, 55);
    ASSERT_TRUE(late.is<NextAction::Leave>());
    EXPECT_TRUE(late.as<NextAction::Leave>()->late);
    EXPECT_TRUE(actionAt(jummah, 13, 20).is<NextAction::None>());

    // The invitation is still unanswered in both probes: at 15:45 it asks for an answer, while at
    // 15:52 joining takes precedence.
    EXPECT_TRUE(actionAt(sync, 15, 45).is<NextAction::Answer>());
    const NextAction join = actionAt(sync, 15, 52);
    ASSERT_TRUE(join.is<NextAction::Join>());
    EXPECT_TRUE(join.as<NextAction::Join>()->hot);

    // Every sample call link reads as a call.
    for (const char* id : {"standup", "firmware", "lena", "crit"})
        EXPECT_TRUE(actionAt(byId(friday, id), 8, 0).is<NextAction::Join>()) << id;

    // The week views know no leave-by time, and the invitation still asks for an answer at 15:10.
    EXPECT_TRUE(Snapshots::weekAction(jummah, at(0, 12, 40)).is<NextAction::Directions>());
    // Directions are not offered for good: by 14:26 the week views have no action left for this
    // event.
    EXPECT_TRUE(Snapshots::weekAction(jummah, at(0, 14, 26)).is<NextAction::None>());
    EXPECT_TRUE(Snapshots::weekAction(sync, at(0, 15, 10)).is<NextAction::Answer>());
}

} // namespace
