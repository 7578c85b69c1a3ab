/*
 * Checks how the almanac files events under days as news or quiet titles, which events it leaves
 * out and how it speaks a day. Each test builds an almanac from a few events, with a rhythm that
 * settles what is routine and an itinerary that settles where a day is spent, then reads the days
 * back. The helpers at the top fix the calendar markers and flatten the results into titles or
 * counts that are easy to compare.
 */
#include "almanac/almanac.h"

#include "core/time_text.h"
#include "core/titles.h"
#include "reading/rhythm.h"

#include "../reading/events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

Itinerary::Place tokyo()
{
    return {QStringLiteral("Tokyo"), QTimeZone("Asia/Tokyo")};
}

// Home in Berlin; 5 March 2026 spent in Tokyo.
Itinerary tripToTokyo()
{
    Itinerary trip({}, QTimeZone("Europe/Berlin"));
    // Day keys carry no leading zeros: "2026-3-5", not "2026-03-05". The almanac's own days use
    // the same form.
    trip.byDay.insert(QStringLiteral("2026-3-5"), tokyo());
    return trip;
}

// The marker depends on the calendar alone: square for "a:home", dot for the rest. A test can
// therefore tell whether an item took its shape from its event.
Almanac build(const QList<CalEvent>& events, const Rhythm& rhythm = {}, Itinerary itinerary = Itinerary())
{
    return Almanac(events, rhythm, std::move(itinerary), [](const CalEvent& event) {
        return event->calendarID == u"a:home" ? CalendarShape::square : CalendarShape::dot;
    });
}

QStringList newsTitles(const Almanac& almanac, Date date)
{
    QStringList titles;
    for (const Almanac::Item& item : almanac.day(date).news)
        titles.append(item.title);
    return titles;
}

// Counts over all days, so a title filed under an unexpected day is noticed too.
int filedAnywhere(const Almanac& almanac)
{
    int count = 0;
    for (const Almanac::Day& day : almanac.days())
        count += int(day.news.size() + day.quiet.size());
    return count;
}

// The end is exclusive: one day from 5 March ends as 6 March begins. Adding calendar days instead
// of seconds keeps the end at midnight when the clocks change in between.
CalEvent allDay(const QString& title, Date firstDay, int days)
{
    return EventBuilder(event(title, firstDay, DayCalendar::current().addingDays(firstDay, days))).allDay();
}

} // namespace

TEST(Almanac, FilesANotableTimedEventOnceInItsDay)
{
    CalEvent dentist = minutes(QStringLiteral("Dentist"), at(2026, 3, 5, 9), 60);
    dentist.edit().calendarID = QStringLiteral("a:home");
    const Almanac almanac = build({dentist});
    ASSERT_EQ(almanac.days().size(), 1);
    // Asked for at 18:00 although the event is at 9:00: any moment of the day must find the same
    // day.
    const Almanac::Day day = almanac.day(at(2026, 3, 5, 18));
    ASSERT_EQ(day.news.size(), 1);
    EXPECT_EQ(day.news[0], (Almanac::Item{dentist->start, QStringLiteral("Dentist"), CalendarShape::square, false}));
    EXPECT_TRUE(day.quiet.isEmpty());
}

TEST(Almanac, LeavesOutDeclinedAndRoutineTimedEvents)
{
    const Date nine = at(2026, 3, 5, 9);
    CalEvent declined = minutes(QStringLiteral("Offsite"), nine, 60);
    declined.edit().myResponse = QStringLiteral("declined");
    const CalEvent standUp = EventBuilder(minutes(QStringLiteral("Stand-up"), nine, 15)).repeating();
    const CalEvent gym = minutes(QStringLiteral("Gym"), nine, 60);
    const CalEvent lunch = minutes(QStringLiteral("Lunch with Ann"), nine, 60);
    const CalEvent retro = EventBuilder(minutes(QStringLiteral("Retro"), nine, 60)).repeating();
    const CalEvent holiday = EventBuilder(allDay(QStringLiteral("Gym"), at(2026, 3, 5), 1)).repeating();

    // Choices are keyed by the lower-case title; true makes it routine, false makes it news. Lunch
    // is left out though it does not repeat, and the retro stays though it does. The gym is
    // routine because it occurs four times in the rhythm's events.
    Rhythm rhythm({gym, gym, gym, gym}, {{QStringLiteral("lunch with ann"), true}, {QStringLiteral("retro"), false}});
    // Stops the test if the rhythm did not learn the gym, so that a wrong setup is not mistaken
    // for a wrong almanac.
    ASSERT_TRUE(rhythm.regular().contains(QStringLiteral("gym")));
    const Almanac almanac = build({declined, standUp, gym, lunch, retro, holiday}, rhythm);
    // Only the repeating event chosen as news stays; an all-day event is never routine.
    EXPECT_EQ(newsTitles(almanac, nine), QStringList{QStringLiteral("Retro")});
    EXPECT_EQ(almanac.day(nine).quiet, QStringList{QStringLiteral("Gym")});
}

TEST(Almanac, AFlightIsNewsEvenWhenRoutine)
{
    // Routine on two counts, since it repeats and is chosen as routine below; being a flight has
    // to outweigh both.
    const CalEvent flight = EventBuilder(minutes(QStringLiteral("Flight to Tokyo"), at(2026, 3, 5, 9), 600)).repeating();
    const Almanac almanac = build({flight}, Rhythm({}, {{QStringLiteral("flight to tokyo"), true}}));
    const auto news = almanac.day(flight->start).news;
    ASSERT_EQ(news.size(), 1);
    EXPECT_TRUE(news[0].flight);
    EXPECT_EQ(news[0].title, Titles::clean(flight->title).head);
}

TEST(Almanac, OnATripDayNewsIsFiledByThePlacesDay)
{
    // 20:00 in Berlin is 04:00 the next morning in Tokyo.
    const CalEvent dinner = placed(minutes(QStringLiteral("Sushi dinner"), at(2026, 3, 5, 20), 90),
                                   QStringLiteral("Ginza, Tokyo"));
    // Held in Berlin on a day spent in Tokyo, it must be missing from the news of both days
    // checked below.
    const CalEvent backHome = placed(minutes(QStringLiteral("Team lunch"), at(2026, 3, 5, 12), 60),
                                     QStringLiteral("Alexanderplatz, Berlin"));
    // Its place is Berlin as well, but a flight is kept. 13:00 in Berlin is 21:00 in Tokyo, so it
    // stays on 5 March by either clock.
    const CalEvent flight = placed(minutes(QStringLiteral("Flight to Paris"), at(2026, 3, 5, 13), 120),
                                   QStringLiteral("Berlin"));
    const Almanac almanac = build({dinner, backHome, flight}, {}, tripToTokyo());
    EXPECT_EQ(almanac.days().keys().size(), 2);
    EXPECT_EQ(newsTitles(almanac, at(2026, 3, 6, 12)), QStringList{QStringLiteral("Sushi dinner")});
    EXPECT_EQ(newsTitles(almanac, at(2026, 3, 5, 12)), QStringList{Titles::clean(flight->title).head});
}

TEST(Almanac, LongEventsAndWholeDayBlocksGiveQuietTitles)
{
    struct Case {
        const char* name;
        Date start;
        Date end;
        QStringList quietDays; // day keys
        bool news;
    };
    // The second and third cases mark the border: a block from midnight to 23:58 counts as a whole
    // day and gives a quiet title, while one minute less leaves an ordinary timed event, which is
    // news. The first touches two dates and is quiet on both. The last ends at midnight on 8
    // March, so the 8th itself is not listed.
    const Case cases[] = {
        {"24 hours from 10:00", at(2026, 3, 5, 10), at(2026, 3, 6, 10), {"2026-3-5", "2026-3-6"}, false},
        {"block to 23:58", at(2026, 3, 5), at(2026, 3, 5, 23, 58), {"2026-3-5"}, false},
        {"block to 23:57", at(2026, 3, 5), at(2026, 3, 5, 23, 57), {}, true},
        {"three all days", at(2026, 3, 5), at(2026, 3, 8), {"2026-3-5", "2026-3-6", "2026-3-7"}, false},
    };
    for (const Case& c : cases) {
        const Almanac almanac = build({event(QStringLiteral("Conference"), c.start, c.end)});
        QStringList quietDays;
        // Walks every filed day, not just the expected ones, so a title on an extra day fails the
        // case.
        for (auto it = almanac.days().begin(); it != almanac.days().end(); ++it) {
            if (!it->quiet.isEmpty()) {
                EXPECT_EQ(it->quiet, QStringList{QStringLiteral("Conference")}) << c.name;
                quietDays.append(it.key());
            }
        }
        // The expected keys are listed in text order; sorting makes the comparison independent of
        // the order in which the days are stored.
        quietDays.sort();
        EXPECT_EQ(quietDays, c.quietDays) << c.name;
        EXPECT_EQ(newsTitles(almanac, c.start).size(), c.news ? 1 : 0) << c.name;
    }
}

TEST(Almanac, AStayWritesNothingAndARunawayEventStopsAt400Days)
{
    const Date first = at(2026, 1, 1);
    // An event of three days would otherwise give quiet titles, as the conference above does; a
    // stay must leave neither news nor quiet titles on any day.
    EXPECT_EQ(filedAnywhere(build({event(QStringLiteral("Hotel Okura"), first, first + 3 * 86400.0)})), 0);

    // Of the 500 days, those at offsets 0 to 399 are filed, so 399 is the last with a title and
    // 400 the first without.
    const Almanac runaway = build({allDay(QStringLiteral("Sabbatical"), first, 500)});
    EXPECT_EQ(runaway.days().size(), 400);
    const DayCalendar calendar = DayCalendar::current();
    EXPECT_EQ(runaway.day(calendar.addingDays(first, 399)).quiet.size(), 1);
    EXPECT_TRUE(runaway.day(calendar.addingDays(first, 400)).quiet.isEmpty());
}

TEST(Almanac, NewsIsSortedByStartKeepingTheOrderOfEqualStarts)
{
    const Date nine = at(2026, 3, 5, 9);
    // Zeta is given before Alpha at the same start, so a sort that also compared titles, or did
    // not keep equal starts in order, would fail. The two identical fairs show that equal quiet
    // titles are not merged.
    const Almanac almanac = build({minutes(QStringLiteral("Late"), at(2026, 3, 5, 16), 30),
                                   minutes(QStringLiteral("Zeta"), nine, 30), minutes(QStringLiteral("Alpha"), nine, 30),
                                   allDay(QStringLiteral("Fair"), at(2026, 3, 5), 1),
                                   allDay(QStringLiteral("Fair"), at(2026, 3, 5), 1)});
    EXPECT_EQ(newsTitles(almanac, nine), (QStringList{"Zeta", "Alpha", "Late"}));
    EXPECT_EQ(almanac.day(nine).quiet, (QStringList{"Fair", "Fair"}));
}

TEST(Almanac, AnEmptyDayIsEmpty)
{
    EXPECT_EQ(build({}).day(at(2026, 3, 5)), Almanac::Day());
    EXPECT_TRUE(Almanac::empty().days().isEmpty());
    // Comparing addresses shows that both calls return the same shared object, not a fresh one.
    EXPECT_EQ(&Almanac::empty(), &Almanac::empty());
}

TEST(Almanac, SpeaksADay)
{
    const Date day = at(2026, 3, 5);
    EXPECT_EQ(build({}).spoken(day), u"Thursday, March 5: nothing new");
    // The place takes the position of "nothing new": a day away with no events still has something
    // to say.
    EXPECT_EQ(build({}, {}, tripToTokyo()).spoken(day), u"Thursday, March 5: in Tokyo");

    const Almanac busy = build({minutes(QStringLiteral("Dentist"), at(2026, 3, 5, 8), 30),
                                allDay(QStringLiteral("Fair"), day, 1)});
    // The quiet title comes first and has no time, then the news with its start. The time is
    // formatted through TimeText, so the test does not fix a clock format of its own.
    EXPECT_EQ(busy.spoken(day), QStringLiteral("Thursday, March 5: Fair, Dentist at ") + TimeText::full(at(2026, 3, 5, 8)));
}
