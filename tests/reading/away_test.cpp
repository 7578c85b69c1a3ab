/*
 * Checks how Away::trip finds the trip around a given time and sorts the events during it. The run
 * of recorded days in the itinerary sets the trip's limits; meetings at night by the local clock
 * are then grouped, and things left at home are listed apart. The tests fill the itinerary first,
 * because a day without an entry belongs to no trip. Home is Los Angeles and most trips are in
 * Kuala Lumpur, so an event can be at night in one and by day in the other.
 */
#include "reading/away.h"

#include "core/join_engine.h"
#include "core/time_text.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

const Itinerary::Place kualaLumpur{QStringLiteral("Kuala Lumpur"), QTimeZone("Asia/Kuala_Lumpur")};

struct AwayTest : ::testing::Test {
    Itinerary itinerary{{}, QTimeZone("America/Los_Angeles")};
    Rhythm rhythm;
    // Earlier than the events in these tests, so none of them is over unless a test passes its own
    // time.
    const Date now = at(2025, 3, 1);

    void SetUp() override { JoinEngine::clearCache(); }

    // Both ends are included. Days are keyed from midnight in the tests' own zone, not in the zone
    // of the place.
    void record(int fromDay, int toDay, const Itinerary::Place& place)
    {
        for (int day = fromDay; day <= toDay; ++day)
            itinerary.byDay.insert(Itinerary::key(at(2025, 3, day)), place);
    }
    std::optional<Away> trip(Date containing, const QList<CalEvent>& events) const
    {
        return Away::trip(containing, now, events, itinerary, rhythm);
    }
};

// A team meeting with others at a time given in Kuala Lumpur's clock.
CalEvent meeting(const QString& title, int day, int hour, int minute, const QString& uid)
{
    // The day is added to the id but not to the uid: "sync" on day 3 has id "sync3" and uid
    // "sync". Occurrences stay distinct events and can still be grouped as one series.
    return EventBuilder(minutes(title, atIn("Asia/Kuala_Lumpur", 2025, 3, day, hour, minute), 30, uid + QString::number(day)))
        .guests(2)
        .uid(uid);
}

TEST_F(AwayTest, TheTripSpansItsRecordedDaysWhateverThePlaces)
{
    const Itinerary::Place tokyo{QStringLiteral("Tokyo"), QTimeZone("Asia/Tokyo")};
    const Itinerary::Place osaka{QStringLiteral("Osaka"), QTimeZone("Asia/Tokyo")};
    // Days 3 to 7 run on without a gap, so the change of city doesn't end the trip. Day 8 has no
    // entry, which makes day 9 a trip of its own.
    record(3, 5, tokyo);
    record(6, 7, osaka);
    record(9, 9, tokyo);
    const auto away = trip(at(2025, 3, 4, 12), {});
    ASSERT_TRUE(away);
    EXPECT_EQ(away->from, at(2025, 3, 3));
    // The end is the start of the last day, not the midnight after it.
    EXPECT_EQ(away->to, at(2025, 3, 7));
    EXPECT_EQ(away->places, QStringList({"Tokyo", "Osaka"}));
    EXPECT_EQ(away->placeName(), u"Tokyo and Osaka");
    // The trip's id takes the first place and day, and the end id takes the last place and day.
    EXPECT_EQ(away->id(), u"trip:Tokyo-2025-3-3");
    EXPECT_EQ(away->ids(), QStringList({"trip:Tokyo-2025-3-3", "trip-end:Osaka-2025-3-7"}));
    EXPECT_FALSE(trip(at(2025, 3, 8), {}));
    EXPECT_EQ(trip(at(2025, 3, 9), {})->from, at(2025, 3, 9));

    Away three;
    three.places = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_EQ(three.placeName(), u"A, B and C");
}

TEST_F(AwayTest, AWeeklySeriesAtMidnightIsOneNightGroup)
{
    record(2, 10, kualaLumpur);
    QList<CalEvent> events;
    // Five occurrences, one a night, share a uid and a title and so fold into one group.
    for (int day = 3; day <= 7; ++day)
        events.append(meeting(QStringLiteral("Team sync"), day, 0, 0, QStringLiteral("sync")));
    const auto away = trip(at(2025, 3, 5), events);
    ASSERT_TRUE(away);
    ASSERT_EQ(away->nights.size(), 1);
    const Away::Night& night = away->nights.first();
    EXPECT_EQ(night.events.size(), 5);
    EXPECT_EQ(night.title, u"Team sync");
    // The group id joins the uid and the lower-case title, which keeps it the same for the whole
    // series.
    EXPECT_EQ(night.id, u"sync|team sync");
    // One shared clock time gives the "at" form, written in the trip's zone.
    EXPECT_EQ(night.when, QStringLiteral("5 times at ") + TimeText::clock(events.first()->start, kualaLumpur.zone));
    EXPECT_FALSE(night.mine);
    EXPECT_TRUE(night.fromSystem());
    EXPECT_EQ(away->summary(), u"5 meetings at night");
}

TEST_F(AwayTest, NightTimesRunFromLateEveningToEarlyMorning)
{
    record(2, 10, kualaLumpur);
    const QList<CalEvent> events{meeting(QStringLiteral("Sync"), 3, 0, 30, QStringLiteral("s")),
                                 meeting(QStringLiteral("Sync"), 4, 23, 30, QStringLiteral("s")),
                                 meeting(QStringLiteral("Sync"), 6, 6, 45, QStringLiteral("s"))};
    const auto away = trip(at(2025, 3, 5), events);
    // The range starts at 23:30 and ends at 06:45, so a night is ordered across midnight. Sorting
    // by plain clock time would wrongly begin at 00:30 and end at 23:30.
    const QString first = TimeText::clock(events[1]->start, kualaLumpur.zone);
    const QString last = TimeText::clock(events[2]->start, kualaLumpur.zone);
    EXPECT_EQ(away->nights.first().when, QStringLiteral("3 times, ") + first + QStringLiteral(" to ") + last);

    // Night includes 23:00 and stops before 07:00; the rows sit on either side of both limits.
    const struct {
        int hour;
        int minute;
        bool night;
    } bounds[] = {{6, 59, true}, {23, 0, true}, {7, 0, false}, {22, 59, false}};
    for (const auto& b : bounds) {
        const auto one = trip(at(2025, 3, 5), {meeting(QStringLiteral("Edge"), 5, b.hour, b.minute, QStringLiteral("e"))});
        EXPECT_EQ(one->nights.size(), b.night ? 1 : 0) << b.hour << ':' << b.minute;
    }
}

TEST_F(AwayTest, ACallAloneCountsButAPrivateEventDoesNot)
{
    record(2, 10, kualaLumpur);
    CalEvent call = minutes(QStringLiteral("Check-in"), atIn("Asia/Kuala_Lumpur", 2025, 3, 6, 23, 15), 30, QStringLiteral("call"));
    // The link is what makes this guestless event count. The group is then marked as the user's
    // own.
    call.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    const auto withCall = trip(at(2025, 3, 5), {call});
    ASSERT_EQ(withCall->nights.size(), 1);
    EXPECT_TRUE(withCall->nights.first().mine);
    EXPECT_EQ(withCall->nights.first().when, QStringLiteral("Thu 6 at ") + TimeText::clock(call->start, kualaLumpur.zone));

    // The same event at the same hour without the link leaves no night group, so the late hour
    // alone isn't enough.
    CalEvent alone = call;
    alone.edit().id = QStringLiteral("alone");
    alone.edit().conferenceURL.reset();
    EXPECT_TRUE(trip(at(2025, 3, 5), {alone})->nights.isEmpty());
}

TEST_F(AwayTest, HomeItemsAndWhatIsLeftOut)
{
    record(2, 10, kualaLumpur);
    // 02:00 on 5 March in Kuala Lumpur is 10:00 on 4 March in Los Angeles, an ordinary hour for
    // appointments at home.
    const Date day = atIn("Asia/Kuala_Lumpur", 2025, 3, 5, 2, 0);
    CalEvent declined = meeting(QStringLiteral("Declined"), 5, 1, 0, QStringLiteral("d"));
    declined.edit().myResponse = QStringLiteral("declined");
    CalEvent allDay = meeting(QStringLiteral("All day"), 5, 1, 0, QStringLiteral("a"));
    allDay.edit().isAllDay = true;
    rhythm = Rhythm({}, {{QStringLiteral("gym"), true}});
    // The first two have Californian addresses and count as things at home. The rest drop out: one
    // has no place, guests or link, one is declined, one is all-day, one is over, two are travel
    // and one is a routine block. The flight and the hotel have guests, so guests alone don't make
    // a night meeting.
    const QList<CalEvent> events{
        placed(minutes(QStringLiteral("Dentist"), day, 30, QStringLiteral("dentist")), QStringLiteral("450 Sutter St, San Francisco")),
        placed(minutes(QStringLiteral("Vet"), day + 3600, 30, QStringLiteral("vet")), QStringLiteral("1 Main St, Oakland 94612")),
        minutes(QStringLiteral("No place"), day, 30, QStringLiteral("noplace")),
        declined,
        allDay,
        meeting(QStringLiteral("Over"), 3, 1, 0, QStringLiteral("over")),
        withGuests(minutes(QStringLiteral("Flight to Tokyo"), day, 400, QStringLiteral("flight")), 2),
        withGuests(event(QStringLiteral("Hotel Majestic"), day, day + 86400 * 2, QStringLiteral("hotel")), 2),
        minutes(QStringLiteral("Gym"), day, 60, QStringLiteral("gym")),
    };
    // Noon on 4 March is passed as the current time, later than the fixture's, so that the meeting
    // on 3 March is already over.
    const auto away = Away::trip(at(2025, 3, 5), at(2025, 3, 4, 12), events, itinerary, rhythm);
    ASSERT_EQ(away->home.size(), 2);
    EXPECT_EQ(away->home[0].id(), u"dentist");
    EXPECT_EQ(away->home[1].id(), u"vet");
    EXPECT_TRUE(away->nights.isEmpty());
    EXPECT_EQ(away->summary(), u"2 things back home");
}

TEST_F(AwayTest, BiggerNightGroupsComeFirstAndSummariesCount)
{
    record(2, 10, kualaLumpur);
    QList<CalEvent> events;
    // The smaller series is added first and starts earlier each night, so size alone can bring the
    // other to the front. The count adds both groups: 3 + 5 = 8.
    for (int day = 3; day <= 5; ++day)
        events.append(meeting(QStringLiteral("Small"), day, 1, 0, QStringLiteral("small")));
    for (int day = 3; day <= 7; ++day)
        events.append(meeting(QStringLiteral("Big"), day, 2, 0, QStringLiteral("big")));
    const auto away = trip(at(2025, 3, 5), events);
    ASSERT_EQ(away->nights.size(), 2);
    EXPECT_EQ(away->nights[0].title, u"Big");
    EXPECT_EQ(away->nightCount(), 8);

    // Built by hand to reach the singular forms. A part with nothing in it is left out, and an
    // empty trip has an empty summary.
    Away counted;
    counted.nights = {Away::Night{QStringLiteral("x"), {events[0]}, {}, false, {}}};
    EXPECT_EQ(counted.summary(), u"1 meeting at night");
    counted.home = {Away::Home{{events[0]}}};
    EXPECT_EQ(counted.summary(), u"1 meeting at night, 1 thing back home");
    EXPECT_EQ(Away().summary(), QString());
}

} // namespace
