/*
 * Checks how a list of events is condensed into the first-run summary: counts, habits with their
 * days and times, trips and the home zone. The helpers build events around one fixed moment,
 * Tuesday 10 March 2026 at 9:30, and read() hands them over with a constant calendar count and
 * shape, so a test varies only events, rhythm or itinerary. The dates and weekdays expected below
 * all follow from that moment.
 */
#include "base/day_calendar.h"
#include "core/time_text.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "settings/first_run_found.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The calendar of the zone the test's main pins, taken once it is pinned.
DayCalendar calendar()
{
    return DayCalendar::current();
}

// Tuesday, 10 March 2026, 09:30 in Berlin.
Date now()
{
    return calendar().date(2026, 3, 10, 9, 30);
}

// The id joins title and start, so events of one series differ, but two with the same title and
// start would share an id. By default an event is timed and repeating, which is what lets a series
// count as routine without any mark.
CalEvent event(const QString& title, Date start, bool allDay = false, bool repeats = true)
{
    CalEvent::Data e;
    e.id = title + QString::number(start.secondsSinceReference());
    e.title = title;
    e.start = start;
    e.end = start + 1800;
    e.isAllDay = allDay;
    e.repeats = repeats;
    e.calendarID = QStringLiteral("a:work");
    return CalEvent(std::move(e));
}

// `count` repeating events of the title at 9:00 on the days after `now`, one per `step` days.
QList<CalEvent> series(const QString& title, int count, int step = 1, int hour = 9)
{
    QList<CalEvent> events;
    // Begins on Wednesday the 11th, so even the first event lies after now(). With count 3 and
    // step 7 the days are the 11th, 18th and 25th, all Wednesdays.
    for (int i = 0; i < count; ++i)
        events.append(event(title, calendar().date(2026, 3, 11 + i * step, hour)));
    return events;
}

FirstRunFound read(const QList<CalEvent>& events, const Rhythm& rhythm = {}, const Itinerary& itinerary = {})
{
    // The 4 is handed through as the number of calendars, and the triangle is given for whichever
    // event is asked about; the habit test finds both again in the result.
    return FirstRunFound::read(events, 4, itinerary, rhythm, now(),
                               [](const CalEvent&) { return CalendarShape(CalendarShape::triangle); });
}

QStringList titles(const FirstRunFound& found)
{
    QStringList list;
    for (const FirstRunFound::Habit& habit : found.habits)
        list.append(habit.title);
    return list;
}

TEST(FirstRunFound, DaysTexts)
{
    // Days count from 1 for Sunday to 7 for Saturday, but the texts begin the week on Monday, so
    // {1, 2} reads "Mon and Sun". Only the full week, the five weekdays, the weekend and single
    // days have a wording of their own.
    const struct {
        QSet<int> days;
        const char* text;
    } rows[] = {
        {{1, 2, 3, 4, 5, 6, 7}, "Every day"},
        {{2, 3, 4, 5, 6}, "Weekdays"},
        {{1, 7}, "Weekends"},
        {{3}, "Tuesdays"},
        {{2, 4, 6}, "Mon, Wed and Fri"},
        {{1, 2}, "Mon and Sun"},
        {{3, 5}, "Tue and Thu"},
        {{2, 3, 4, 5}, "Mon, Tue, Wed and Thu"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FirstRunFound::days(row.days), QString::fromUtf8(row.text));
    }
}

TEST(FirstRunFound, AHabitNeedsThreeRoutineTimedEvents)
{
    const FirstRunFound two = read(series("Gym", 2));
    EXPECT_TRUE(two.habits.isEmpty());
    const FirstRunFound three = read(series("Gym", 3, 7));
    ASSERT_EQ(three.habits.size(), 1);
    EXPECT_EQ(three.habits[0].title, "Gym");
    // The time goes through TimeText as well, so the expectation follows the clock format in use.
    EXPECT_EQ(three.habits[0].when, "Wednesdays at " + TimeText::full(calendar().date(2026, 3, 11, 9)));
    EXPECT_EQ(three.habits[0].ink, CalendarShape(CalendarShape::triangle));
    EXPECT_EQ(three.calendars, 4);
}

TEST(FirstRunFound, TheUsersChoiceDecidesWhatIsRoutine)
{
    QList<CalEvent> chosen;
    for (int i = 0; i < 3; ++i)
        chosen.append(event("Piano", calendar().date(2026, 3, 11 + i, 17), false, false));
    // The marks work against the events on purpose: Piano does not repeat but is marked routine,
    // Stand-up repeats eight times but is marked as not. The keys are in lower case while the
    // titles are not.
    const Rhythm marked({}, {{QStringLiteral("piano"), true}, {QStringLiteral("stand-up"), false}});
    const FirstRunFound found = read(chosen + series("Stand-up", 8), marked);
    EXPECT_EQ(titles(found), QStringList {"Piano"});
    EXPECT_EQ(found.habits[0].when, "Wed, Thu and Fri at " + TimeText::full(calendar().date(2026, 3, 11, 17)));
}

TEST(FirstRunFound, FiveLargestHabitsByCountThenTitle)
{
    QList<CalEvent> events;
    const QList<std::pair<QString, int>> groups {{"A", 3}, {"B", 3}, {"C", 4}, {"D", 5}, {"E", 6}, {"F", 3}, {"G", 7}};
    for (const auto& [title, count] : groups)
        events += series(title, count);
    // G, E, D and C lead with 7, 6, 5 and 4 events. A, B and F tie at 3, so the title decides: A
    // takes the fifth place and the other two drop out.
    EXPECT_EQ(titles(read(events)), (QStringList {"G", "E", "D", "C", "A"}));
}

TEST(FirstRunFound, CountsEventsFromNowAllDayOnesIncludedButNeverGroupsThem)
{
    QList<CalEvent> events = series("Gym", 2);
    events.append(event("Gym", calendar().date(2026, 3, 20), true));
    events.append(event("Today", calendar().startOfDay(now()), true));
    events.append(event("Earlier", now() - 3600));
    const FirstRunFound found = read(events);
    // The two timed Gym events and the all-day one on the 20th make three. "Today" starts at
    // midnight and "Earlier" at 8:30, both before 9:30, so neither counts. Three events are called
    // Gym, but only two have a time, too few for a habit.
    EXPECT_EQ(found.events, 3);
    EXPECT_TRUE(found.habits.isEmpty());
    EXPECT_EQ(read({}).events, 0);
}

TEST(FirstRunFound, TheHomeZoneIsNamedAsInSummerSoInWinter)
{
    // The test zone is Berlin's, and the day of the test may fall in either half of the year.
    EXPECT_EQ(read({}).home, "Central European Time");
}

TEST(FirstRunFound, TripsJoinRepeatedPlacesAndStopAtThree)
{
    Itinerary itinerary;
    itinerary.home = QTimeZone("Europe/Berlin");
    // Marks each day from `from` to `to`, both included, with the same place; a trip has to be
    // pieced together from these single days.
    const auto stay = [&](const char* place, int month, int from, int to) {
        for (int day = from; day <= to; ++day)
            itinerary.byDay.insert(Itinerary::key(calendar().date(2026, month, day)),
                                   {QString::fromUtf8(place), QTimeZone("Europe/London")});
    };
    stay("London", 3, 12, 14);
    // London returns after a free day on the 15th. That makes no second trip, and the first keeps
    // its end on the 14th.
    stay("London", 3, 16, 16);
    // Day 35 of March carries over to 4 April, as March has 31 days, so the stay crosses the month
    // and its text names both months.
    stay("Lisbon", 3, 30, 4 + 31);
    stay("Oslo", 4, 10, 10);
    // A fourth place, there to be left out by the limit of three.
    stay("Rome", 4, 20, 21);
    const FirstRunFound found = read({}, {}, itinerary);
    ASSERT_EQ(found.trips.size(), 3);
    EXPECT_EQ(found.trips[0], (FirstRunFound::Trip {"London", "Mar 12 to 14"}));
    EXPECT_EQ(found.trips[1], (FirstRunFound::Trip {"Lisbon", "Mar 30 to Apr 4"}));
    EXPECT_EQ(found.trips[2], (FirstRunFound::Trip {"Oslo", "Apr 10"}));
}

} // namespace
