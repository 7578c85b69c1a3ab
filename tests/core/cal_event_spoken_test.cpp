/*
 * Checks the sentence an event is spoken as: title, day, times, place, people and calendar, then
 * the words for its state. Each test starts from the same Berlin event and edits only what it is
 * about. The locale is set for the whole process, so the fixture sets it before each test and
 * again afterwards.
 */
#include "core/cal_event.h"

#include "base/day_calendar.h"
#include "base/formats.h"

#include <gtest/gtest.h>

namespace {

// CLDR may put a narrow no-break space before AM/PM.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

// Not the user, so this person is among those the sentence may name.
CalEvent::Person other(const QString& name)
{
    return {name, std::nullopt, false, QStringLiteral("accepted")};
}

class SpokenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Formats::setCurrentLocaleName(QStringLiteral("en_US"));
        const DayCalendar berlin(QTimeZone("Europe/Berlin"));
        CalEvent::Data& data = event.edit();
        data.id = QStringLiteral("a:1");
        // The blanks at both ends must not reach the spoken title.
        data.title = QStringLiteral("  Design review  ");
        data.start = berlin.date(2024, 3, 4, 9);
        data.end = berlin.date(2024, 3, 4, 10, 30);
        data.calendarName = QStringLiteral("Work");
    }
    void TearDown() override { Formats::setCurrentLocaleName(QString()); }
    CalEvent event;
};

} // namespace

TEST_F(SpokenTest, TimedEventHasTitleTimesAndCalendar)
{
    EXPECT_EQ(plain(event.spoken(false, false, std::nullopt)),
              QStringLiteral("Design review, Monday, March 4, 9:00 AM to 10:30 AM, Work"));
    EXPECT_EQ(plain(event.spoken(true, true, std::nullopt)),
              QStringLiteral("Design review, Monday, March 4, 9:00 AM to 10:30 AM, Work, routine, next"));
    // Times are said in a trip's zone when its offset differs.
    EXPECT_EQ(plain(event.spoken(false, false, QTimeZone("Asia/Tokyo"))),
              QStringLiteral("Design review, Monday, March 4, 5:00 PM to 6:30 PM, Work"));
}

TEST_F(SpokenTest, AllDayUntitledWithPlaceAndPeople)
{
    CalEvent::Data& data = event.edit();
    data.title = QStringLiteral(" \n ");
    data.isAllDay = true;
    // Only the first line of a place is spoken.
    data.location = QStringLiteral("Café Nero\n12 High Street");
    // A calendar named by an address is left out of the sentence.
    data.calendarName = QStringLiteral("me@example.com");
    // The user is skipped, which leaves three people, the most that are named without a count.
    data.people = {other("Ann Lee"), other("Bo"), {QStringLiteral("Me"), std::nullopt, true, std::nullopt}, other("Cy")};
    EXPECT_EQ(plain(event.spoken(false, false, QTimeZone("Asia/Tokyo"))),
              QStringLiteral("No title, Monday, March 4, all day, Café Nero, with Ann, Bo, Cy"));
}

TEST_F(SpokenTest, CountsPeopleBeyondThree)
{
    CalEvent::Data& data = event.edit();
    // The bars split the title. "Sprint 3" is dropped and the other two pieces are joined with a
    // comma.
    data.title = QStringLiteral("Sprint 3 | Planning | Roadmap");
    // This location adds nothing to the expected sentence.
    data.location = QStringLiteral("Zoom meeting");
    data.people = {other("A"), other("B"), other("C"), other("D"), other("E")};
    EXPECT_EQ(plain(event.spoken(false, false, std::nullopt)),
              QStringLiteral("Planning, Roadmap, Monday, March 4, 9:00 AM to 10:30 AM, with A, B, C and 2 more, Work"));
    // Four people is the first number past the limit: three names and "1 more", not a fourth name.
    event.edit().people.removeLast();
    EXPECT_TRUE(plain(event.spoken(false, false, std::nullopt)).contains(QStringLiteral("with A, B, C and 1 more")));
}
