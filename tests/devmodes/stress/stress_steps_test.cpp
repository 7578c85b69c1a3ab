// The steps' own rules: the phrase table, the calendar shape, the widget items and the panel's
// day model.
#include "devmodes/stress/scenario_builder.h"
#include "devmodes/stress/stress.h"
#include "devmodes/stress/stress_pictures.h"
#include "devmodes/stress/stress_workbench.h"

#include <gtest/gtest.h>

namespace {

// Calls single parts of the stress mode directly, without the driver or the program: the phrase
// table, the shape of a calendar, the widget's items and the panel's model of a day. The later
// tests make their events with a ScenarioBuilder around a fixed date in the machine's own zone.
// They state the expected times through the same builder, so they hold in whatever zone they run.
TEST(StressPhrases, TwentyFiveTextsFromNothingToSixHundredCharacters)
{
    const QStringList& phrases = Stress::phrases();
    ASSERT_EQ(phrases.size(), 25);
    EXPECT_EQ(phrases.at(0), QString());
    EXPECT_EQ(phrases.at(2).size(), 33);
    EXPECT_EQ(phrases.at(11).size(), 24);
    EXPECT_EQ(phrases.at(13), QStringLiteral("move  to"));
    EXPECT_EQ(phrases.at(20).toUtf8().size(), 26);
    EXPECT_EQ(phrases.at(21).toUtf8().size(), 19);
    EXPECT_EQ(phrases.at(22).size(), 600);
    EXPECT_TRUE(phrases.at(22).endsWith(QLatin1Char(' ')));
    EXPECT_EQ(phrases.last(), QStringLiteral("cancel cancel cancel"));
}

// The shape follows from the calendar's identifier: two events with the same one but different
// titles must agree. The loop then tries 45 identifiers and requires each shape to be one the
// menus offer.
TEST(StressShape, OneCalendarOneShapeFromTheMenus)
{
    CalEvent a;
    a.edit().calendarID = QStringLiteral("calendar-7@example.com");
    CalEvent b = a;
    b.edit().title = QStringLiteral("another event");
    EXPECT_EQ(Stress::shape(a), Stress::shape(b));
    QSet<int> seen;
    for (int i = 0; i < 45; ++i) {
        CalEvent event;
        event.edit().calendarID = QStringLiteral("calendar-%1@example.com").arg(i);
        const CalendarShape shape = Stress::shape(event);
        EXPECT_TRUE(CalendarShape::menuOrder().contains(shape));
        seen.insert(shape.rawValue());
    }
    // The cross must never be given to a calendar here.
    EXPECT_FALSE(seen.contains(CalendarShape::cross));
    // Six is a floor, so the spread needn't be even or reach all eight.
    EXPECT_GE(seen.size(), 6) << "45 calendars spread over the eight shapes";
}

// The builder is declared before now, which is read from it. Its base is 10:07 on the given day,
// not the noon passed in, and the hour limits below depend on that.
struct StressItems : testing::Test {
    Stress::ScenarioBuilder b{DayCalendar::current(), DayCalendar::current().date(2026, 10, 14, 12)};
    Date now = b.base();

    // Makes a "Focus" event on the day counted from today, with its length in minutes turned into
    // seconds.
    CalEvent timed(int day, int hour, int minute, int minutes)
    {
        const Date start = b.at(day, hour, minute);
        return b.ev(QStringLiteral("Focus"), start, start + minutes * 60.0, QStringLiteral("me"));
    }
};

TEST_F(StressItems, TheWeekFromTodayWithAnHourOfWhatIsOver)
{
    CalEvent allDay = b.ev(QStringLiteral("Holiday"), b.startOfDay(0), b.startOfDay(1), QStringLiteral("work"),
                           {.allDay = true});
    // Ends at 9:07, exactly an hour before now, and is left out; the next one ends at 9:08 and
    // stays.
    CalEvent endedAnHourAgo = timed(0, 8, 7, 60);
    CalEvent endedLessThanAnHourAgo = timed(0, 8, 8, 60);
    CalEvent lastDay = timed(6, 23, 0, 30);
    // Starts at the first moment of day 7. The week covers days 0 to 6, so this lies just outside,
    // while the event at 23:00 on day 6 is in.
    CalEvent eighthDay = b.ev(QStringLiteral("Next week"), b.startOfDay(7), b.startOfDay(7) + 3600,
                              QStringLiteral("me"));
    const QList<WidgetSnapshot::Item> items = Stress::items(
        {allDay, endedAnHourAgo, endedLessThanAnHourAgo, lastDay, eighthDay}, now, Rhythm());
    // The all-day event is left out as well, although it is today's.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).id, endedLessThanAnHourAgo->id);
    EXPECT_EQ(items.at(1).id, lastDay->id);
    EXPECT_FALSE(items.at(0).isCall);
    EXPECT_EQ(items.at(0).shape, Stress::shape(endedLessThanAnHourAgo).rawValue());
    EXPECT_EQ(items.at(0).head, QStringLiteral("Focus"));
}

TEST_F(StressItems, AUsualHalfHourAloneIsGroundAndTwentyNineMinutesIsNot)
{
    CalEvent halfHour = timed(1, 9, 0, 30);
    CalEvent shorter = timed(2, 9, 0, 29);
    CalEvent called = timed(3, 9, 0, 30);
    called.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    // The key is in small letters while the events are titled "Focus", so the title is matched
    // without its capital.
    const Rhythm rhythm({}, {{QStringLiteral("focus"), true}});
    const QList<WidgetSnapshot::Item> items = Stress::items({halfHour, shorter, called}, now, rhythm);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).usual, true);
    EXPECT_EQ(items.at(0).ground, true);
    // Thirty minutes is enough to be ground and 29 isn't, with everything else about the two
    // events alike.
    EXPECT_EQ(items.at(1).ground, false);
    EXPECT_EQ(items.at(2).service, std::nullopt) << "the mode never offers a call";
}

TEST_F(StressItems, ThePanelModelLeavesDeclinedEventsOutAndAlwaysCarriesTheCancellation)
{
    // Out of order on purpose, with two events at 8:00 tomorrow, so the result shows both the
    // sorting and how a tie is settled.
    const QList<CalEvent> events{
        timed(0, 15, 0, 60),
        b.ev(QStringLiteral("Declined"), b.at(0, 14, 0), b.at(0, 15, 0), QStringLiteral("work"), {.people = 2, .declined = true}),
        timed(0, 11, 0, 60),
        timed(1, 9, 0, 60),
        timed(1, 8, 0, 60),
        timed(1, 8, 0, 30),
    };
    const Stress::Scenario scenario = b.scenario(QStringLiteral("sample"), now, events);
    Stress::Workbench w(scenario, QDir::temp());
    for (const CalEvent& event : events) {
        // The test fills the live list itself, without the declined event but still in the
        // unsorted order, so the sorting is left to dayModel.
        if (!event.declined())
            w.live.append(event);
    }
    const DayModel day = Stress::StressPictures::dayModel(w);
    ASSERT_EQ(day.today.size(), 2);
    EXPECT_EQ(day.today.at(0)->start, b.at(0, 11, 0)) << "by start";
    // Must hold before the next line reads through it.
    ASSERT_TRUE(day.tomorrowFirst);
    EXPECT_EQ((*day.tomorrowFirst)->id, events.at(4)->id) << "the earliest, the first of a tie";
    // None of the events asks for a notice; the model brings this one itself.
    ASSERT_EQ(day.notices.size(), 1);
    EXPECT_EQ(day.notices.first().kind, PanelNotice::Kind::cancelled);
    EXPECT_EQ(day.notices.first().text.size(), 128);
    EXPECT_EQ(day.action(events.first()), NextAction());
}

} // namespace
