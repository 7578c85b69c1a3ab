/*
 * Checks the summary sentence built from a given moment, a list of events, routine titles and an
 * optional trip. Cases compare the whole text, so wording and the order of its parts are fixed
 * together. The moment is passed in and not read from the clock, so results do not depend on when
 * the tests run. Clock times and dates in the expected text come from TimeText and Formats, which
 * keeps their format out of the tests.
 */
#include "reading/headline.h"

#include "base/formats.h"
#include "core/time_text.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

const QString nothing = QStringLiteral("No more events today.");
// Tokyo is nine hours ahead of UTC all year and Berlin one hour in early March, hence the 8 hours
// expected below. A date after Berlin's change to summer time on 30 March would give 7.
const Itinerary::Place tokyo{QStringLiteral("Tokyo"), QTimeZone("Asia/Tokyo")};

// Tuesday 4 March 2025; Berlin is home.
Date tue(int hour, int minute = 0, int second = 0)
{
    return at(2025, 3, 4, hour, minute, second);
}

QString line(Date now, const QList<CalEvent>& events, const Rhythm& rhythm = Rhythm(), const Itinerary* itinerary = nullptr)
{
    return Headline::line(now, events, rhythm, false, itinerary);
}

// Writes days of March 2025 straight into byDay. The event list is empty, so the trip does not
// depend on how stays and flights are read.
Itinerary tripOn(const QList<int>& days)
{
    Itinerary itinerary({}, QTimeZone("Europe/Berlin"));
    for (int day : days)
        itinerary.byDay.insert(Itinerary::key(at(2025, 3, day)), tokyo);
    return itinerary;
}

TEST(Headline, NothingLeftAndATripTomorrow)
{
    EXPECT_EQ(line(tue(9), {}), nothing);
    const Itinerary itinerary = tripOn({5, 6});
    EXPECT_EQ(line(tue(9), {}, Rhythm(), &itinerary), nothing + QStringLiteral(" Trip: Tokyo tomorrow, 8 hours ahead."));
    EXPECT_EQ(Headline::line(tue(9), {}, Rhythm(), true, &itinerary), line(tue(9), {}, Rhythm(), &itinerary));
}

TEST(Headline, NowNamesTheLatestStartedEvent)
{
    // Both events are running at 10:30. Call started later, so its end at 11:00 is given and not
    // Workshop's at 12:00.
    const QList<CalEvent> events{minutes(QStringLiteral("Workshop"), tue(9), 180), minutes(QStringLiteral("Call"), tue(10), 60)};
    EXPECT_EQ(line(tue(10, 30), events), QStringLiteral("Now: Call until ") + TimeText::full(tue(11)) + u'.');
}

TEST(Headline, ARunningRoutineBlockIsPassedOver)
{
    const Rhythm rhythm({}, {{QStringLiteral("gym"), true}});
    const CalEvent gym = minutes(QStringLiteral("Gym"), tue(10), 60);
    const CalEvent review = minutes(QStringLiteral("Review"), tue(10, 45), 30);
    EXPECT_EQ(line(tue(10, 30), {gym, review}, rhythm), QStringLiteral("Next: Review in 15 min."));
    // One guest is enough to turn the routine block into an appointment that is named.
    EXPECT_EQ(line(tue(10, 30), {withGuests(gym, 1), review}, rhythm),
              QStringLiteral("Now: Gym until ") + TimeText::full(tue(11)) + u'.');
    EXPECT_EQ(line(tue(10, 30), {event(QStringLiteral("Gym"), tue(10), tue(10, 29)), review}, rhythm),
              QStringLiteral("Next: Review in 15 min."));
}

TEST(Headline, SoonCountsUpWholeMinutes)
{
    const CalEvent next = minutes(QStringLiteral("Standup"), tue(10), 15);
    // Twenty minutes is the longest wait given in minutes. At 9:39:59 the wait is 20 min 1 s,
    // which rounds up to 21 and switches to a clock time. At 9:59:59 one second still counts as 1
    // min.
    EXPECT_EQ(line(tue(9, 40), {next}), u"Next: Standup in 20 min.");
    EXPECT_EQ(line(tue(9, 39, 59), {next}), QStringLiteral("Next: Standup at ") + TimeText::full(tue(10)) + u'.');
    EXPECT_EQ(line(tue(9, 59, 59), {next}), u"Next: Standup in 1 min.");
}

TEST(Headline, OnlyTimedAnsweredEventsAreNamed)
{
    CalEvent declined = minutes(QStringLiteral("Declined"), tue(10), 30);
    declined.edit().myResponse = QStringLiteral("declined");
    // The flag decides here, not the length: 30 minutes would otherwise be an ordinary event.
    CalEvent allDay = minutes(QStringLiteral("All day"), tue(10), 30);
    allDay.edit().isAllDay = true;
    // Length rules out the last two: Day lasts 24 hours and Block 23 h 58 min 30 s. Cut to 23 h 57
    // min 59 s, Block is named again below.
    const QList<CalEvent> never{declined, allDay, event(QStringLiteral("Day"), tue(9, 30), at(2025, 3, 5, 9, 30)),
                                event(QStringLiteral("Block"), tue(0), tue(23, 58, 30))};
    EXPECT_EQ(line(tue(9), never), nothing);
    EXPECT_EQ(line(tue(9), {event(QStringLiteral("Block"), tue(0), tue(23, 57, 59))}),
              QStringLiteral("Now: Block until ") + TimeText::full(tue(23, 57, 59)) + u'.');
}

TEST(Headline, LaterNamesOneUnusualEventThreeHoursOnOrMore)
{
    const CalEvent next = minutes(QStringLiteral("Standup"), tue(9, 10), 15);
    // The three hours run from now, not from the next event. Lunch at 11:59 is 2 h 59 min off and
    // left out; Dinner at 12:00 is exactly three hours off and named, though only 2 h 50 min after
    // Standup.
    const CalEvent tooSoon = minutes(QStringLiteral("Lunch"), tue(11, 59), 30);
    const CalEvent dinner = minutes(QStringLiteral("Dinner"), tue(12), 30);
    const QString base = QStringLiteral("Next: Standup in 10 min.");
    EXPECT_EQ(line(tue(9), {next, tooSoon}), base);
    EXPECT_EQ(line(tue(9), {next, tooSoon, dinner}), base + QStringLiteral(" Later: Dinner at ") + TimeText::full(tue(12)) + u'.');
    CalEvent weekly = dinner;
    weekly.edit().repeats = true;
    EXPECT_EQ(line(tue(9), {next, weekly}), base);

    const CalEvent friday = minutes(QStringLiteral("Launch"), at(2025, 3, 7, 14), 60);
    const QString weekday = Formats::current().format(friday->start, QStringLiteral("EEEE"));
    EXPECT_EQ(line(tue(9), {next, friday}), base + QStringLiteral(" Later: Launch ") + weekday + QStringLiteral(" at ")
                                                + TimeText::full(friday->start) + u'.');
    // A running event is never named again as later.
    const CalEvent longRun = minutes(QStringLiteral("Offsite"), tue(8), 600);
    EXPECT_EQ(line(tue(9), {longRun}), QStringLiteral("Now: Offsite until ") + TimeText::full(tue(18)) + u'.');
}

TEST(Headline, AfterTheDayTheNextEventOfTheWeek)
{
    const CalEvent tomorrow = minutes(QStringLiteral("Dentist"), at(2025, 3, 5, 8), 30);
    EXPECT_EQ(line(tue(20), {tomorrow}),
              nothing + QStringLiteral(" Next: Dentist tomorrow at ") + TimeText::full(tomorrow->start) + u'.');
    // This is seven days and one hour after now, too far ahead to be named from home.
    const CalEvent nextWeek = minutes(QStringLiteral("Dentist"), at(2025, 3, 11, 21), 30);
    EXPECT_EQ(line(tue(20), {nextWeek}), nothing);
}

TEST(Headline, ATripIsSeenSevenDaysAhead)
{
    // Counted from the 4th, the 11th is day seven and the 12th day eight. Day seven falls on
    // today's weekday, so it is given as a date, while the 7th is called Friday.
    const Itinerary seventh = tripOn({11});
    EXPECT_EQ(line(tue(9), {}, Rhythm(), &seventh),
              nothing + QStringLiteral(" Trip: Tokyo from ") + Formats::current().formatSkeleton(at(2025, 3, 11), QStringLiteral("MMMd"))
                  + QStringLiteral(", 8 hours ahead."));
    const Itinerary eighth = tripOn({12});
    EXPECT_EQ(line(tue(9), {}, Rhythm(), &eighth), nothing);
    const Itinerary friday = tripOn({7});
    EXPECT_EQ(line(tue(9), {minutes(QStringLiteral("Standup"), tue(9, 12), 15)}, Rhythm(), &friday),
              u"Next: Standup in 12 min. Trip: Tokyo from Friday, 8 hours ahead.");
}

TEST(Headline, WhileTravellingTheSentenceLeadsWithThePlace)
{
    Itinerary away({}, QTimeZone("Europe/Berlin"));
    // Today itself is recorded, so the user is already away: the place leads and no Trip part
    // follows.
    away.byDay.insert(Itinerary::key(tue(0)), tokyo);
    away.byDay.insert(Itinerary::key(at(2025, 3, 5)), tokyo);
    // The address is in the home city, so Dentist is passed over during the stay in Tokyo although
    // it is only an hour off.
    const CalEvent dentist = placed(minutes(QStringLiteral("Dentist"), tue(10), 30), QStringLiteral("Torstraße 1, Berlin"));
    const CalEvent review = minutes(QStringLiteral("Review"), at(2025, 3, 5, 9), 60);
    const CalEvent later = minutes(QStringLiteral("Launch"), at(2025, 3, 5, 15), 60);
    const QString sentence = line(tue(9), {dentist, review, later}, Rhythm(), &away);
    EXPECT_EQ(sentence, QStringLiteral("Tokyo, 8 hours ahead of home. Next: Review tomorrow at ") + TimeText::full(review->start) + u'.');
    EXPECT_EQ(line(at(2025, 3, 5, 9, 30), {review}, Rhythm(), &away),
              QStringLiteral("Tokyo, 8 hours ahead of home. Now: Review until ") + TimeText::full(at(2025, 3, 5, 10)) + u'.');
    EXPECT_EQ(line(tue(9), {}, Rhythm(), &away), u"Tokyo, 8 hours ahead of home.");
    // Away, the next event is named however far off it is; at home the sentence looks a week ahead.
    const CalEvent debrief = minutes(QStringLiteral("Debrief"), at(2025, 3, 14, 9), 60);
    EXPECT_EQ(line(tue(9), {debrief}, Rhythm(), &away),
              QStringLiteral("Tokyo, 8 hours ahead of home. Next: Debrief ")
                  + Formats::current().formatSkeleton(debrief->start, QStringLiteral("MMMd")) + QStringLiteral(" at ")
                  + TimeText::full(debrief->start) + u'.');
}

// The sentence reads the events by start, whatever order they come in.
TEST(Headline, TheEventsOrderDoesNotMatter)
{
    const CalEvent workshop = minutes(QStringLiteral("Workshop"), tue(9), 180);
    const CalEvent call = minutes(QStringLiteral("Call"), tue(10), 60);
    const CalEvent standup = minutes(QStringLiteral("Standup"), tue(12, 30), 15);
    const CalEvent dinner = minutes(QStringLiteral("Dinner"), tue(19), 90);
    const CalEvent dentist = minutes(QStringLiteral("Dentist"), at(2025, 3, 5, 8), 30);
    const QList<CalEvent> listed{dentist, dinner, standup, call, workshop};
    const QList<CalEvent> reversed(listed.crbegin(), listed.crend());
    const QString dinnerAt = QStringLiteral(" Later: Dinner at ") + TimeText::full(dinner->start) + u'.';
    // At 10:30 Standup is two hours off, too soon for the Later part, so Dinner is named. At 11:15
    // Call has ended and Workshop is the running event again. By 21:00 Dinner is over, having
    // ended at 20:30.
    const struct {
        Date now;
        QString sentence;
    } rows[] = {
        {tue(10, 30), QStringLiteral("Now: Call until ") + TimeText::full(tue(11)) + u'.' + dinnerAt},
        {tue(11, 15), QStringLiteral("Now: Workshop until ") + TimeText::full(tue(12)) + u'.' + dinnerAt},
        {tue(12, 20), QStringLiteral("Next: Standup in 10 min.") + dinnerAt},
        {tue(21), nothing + QStringLiteral(" Next: Dentist tomorrow at ") + TimeText::full(dentist->start) + u'.'},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(line(row.now, listed), row.sentence);
        EXPECT_EQ(line(row.now, reversed), row.sentence);
    }
}

TEST(Headline, HasMoreUntilTheLastEventEnds)
{
    const QList<CalEvent> events{minutes(QStringLiteral("Drinks"), tue(17, 30), 60)};
    EXPECT_TRUE(Headline::hasMore(tue(18), events));
    // The end is exclusive: an event that ends at 18:00 no longer counts at 18:00.
    EXPECT_FALSE(Headline::hasMore(tue(18), {minutes(QStringLiteral("Drinks"), tue(17), 60)}));
    EXPECT_FALSE(Headline::hasMore(tue(18), {}));
}

} // namespace
