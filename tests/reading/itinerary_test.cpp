/*
 * Checks how calendar events become a record of where the user is on each day, and how that record
 * is read back. Stays and flights passed to the constructor fill byDay, and landings fill
 * arrivals, both under keys made by Itinerary::key. A place is recorded only where its UTC offset
 * differs from home, so many cases run the same events against several home zones. The later tests
 * write byDay by hand to check trips and staysHome without relying on that derivation.
 */
#include "reading/itinerary.h"

#include "reading/rhythm.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

const QTimeZone newYork("America/New_York");
const QTimeZone berlin("Europe/Berlin");
const QTimeZone losAngeles("America/Los_Angeles");
const QTimeZone london("Europe/London");

// Lists the recorded days of a window as key=place, skipping days without a place. Walking the
// calendar gives date order, which sorting the keys as text would not: 2025-3-10 sorts before
// 2025-3-9. Stepping with addingDays instead of 86400 seconds keeps a clock change from shifting
// the day.
QStringList recordedDays(const Itinerary& itinerary, Date from, int days)
{
    QStringList found;
    const DayCalendar calendar = DayCalendar::current();
    for (int i = 0; i < days; ++i) {
        const Date day = calendar.addingDays(from, i);
        if (const auto place = itinerary.place(day))
            found.append(Itinerary::key(day) + u'=' + place->name);
    }
    return found;
}

Itinerary::Place placeNamed(const QString& name, const char* zone)
{
    return {name, QTimeZone(zone)};
}

TEST(Itinerary, DayKeysHaveNoLeadingZeros)
{
    // Code that fills or reads byDay and arrivals directly must use this form; a padded key such
    // as 2025-03-07 would not match.
    EXPECT_EQ(Itinerary::key(at(2025, 3, 7, 12)), u"2025-3-7");
    EXPECT_EQ(Itinerary::key(at(2024, 12, 31, 23, 59)), u"2024-12-31");
    EXPECT_EQ(Itinerary::key(at(2025, 3, 8, 0, 0)), u"2025-3-8");
}

TEST(Itinerary, StaysNeedTwentyHoursAndABookingTitle)
{
    const Date start = at(2025, 3, 3, 15);
    // 72000 seconds is 20 hours, and the limit is inclusive: one minute less is no longer a stay.
    // A booking word alone is not enough either, as the one-hour Hotel breakfast shows.
    EXPECT_TRUE(Itinerary::isStay(event(QStringLiteral("Stay at the Hilton"), start, start + 72000)));
    EXPECT_FALSE(Itinerary::isStay(event(QStringLiteral("Stay at the Hilton"), start, start + 72000 - 60)));
    EXPECT_FALSE(Itinerary::isStay(minutes(QStringLiteral("Hotel breakfast"), start, 60)));
    EXPECT_TRUE(Itinerary::isStay(event(QStringLiteral("Airbnb Lisbon"), start, start + 3 * 86400)));
    EXPECT_TRUE(Itinerary::isStay(event(QStringLiteral("stay in Rome"), start, start + 86400)));
}

TEST(Itinerary, AStayCoversItsDaysWhereTheOffsetDiffersFromHome)
{
    const CalEvent lumiere = placed(event(QStringLiteral("Hotel Lumiere"), at(2025, 3, 3, 15), at(2025, 3, 6, 11)),
                                    QStringLiteral("Paris"));
    // The check-out day counts, so a stay from the 3rd to 11:00 on the 6th gives four days. Paris
    // shares Berlin's offset, so from Berlin the same stay records nothing.
    const Itinerary fromNewYork({lumiere}, newYork);
    EXPECT_EQ(recordedDays(fromNewYork, at(2025, 3, 1), 8),
              QStringList({"2025-3-3=Paris", "2025-3-4=Paris", "2025-3-5=Paris", "2025-3-6=Paris"}));
    EXPECT_TRUE(Itinerary({lumiere}, berlin).byDay.isEmpty());

    // An all-day event ends at the midnight after its last day, so an end on the 6th covers only
    // the 3rd to the 5th.
    CalEvent allDay = placed(event(QStringLiteral("Hotel Lumiere"), at(2025, 3, 3), at(2025, 3, 6)), QStringLiteral("Paris"));
    allDay.edit().isAllDay = true;
    EXPECT_EQ(recordedDays(Itinerary({allDay}, newYork), at(2025, 3, 1), 8),
              QStringList({"2025-3-3=Paris", "2025-3-4=Paris", "2025-3-5=Paris"}));

    // The city appears only in the title and the event has no location. No day is recorded,
    // although Auckland's offset differs from New York's.
    const CalEvent auckland = event(QStringLiteral("Stay at Park Hyatt Auckland"), at(2025, 3, 3), at(2025, 3, 10));
    const Itinerary nowhere({auckland}, newYork);
    EXPECT_TRUE(nowhere.byDay.isEmpty());
    EXPECT_TRUE(nowhere.arrivals.isEmpty());
}

TEST(Itinerary, FlightTitlesNameAKnownCity)
{
    const Date start = at(2025, 3, 5, 8);
    const auto tokyo = Itinerary::flight(minutes(QStringLiteral("Flight to Tokyo (NH 7)"), start, 600));
    ASSERT_TRUE(tokyo);
    EXPECT_EQ(tokyo->to.name, u"Tokyo");
    EXPECT_EQ(tokyo->to.zone.id(), "Asia/Tokyo");
    EXPECT_EQ(tokyo->code, u"NH 7");

    // The title is matched without regard to case and the city comes back in its usual spelling.
    // The code is optional and keeps the case it was written in, as ac871 shows.
    const auto paris = Itinerary::flight(minutes(QStringLiteral("flight to paris"), start, 90));
    ASSERT_TRUE(paris);
    EXPECT_FALSE(paris->code);
    EXPECT_EQ(Itinerary::flight(minutes(QStringLiteral("flight to montreal (ac871)"), start, 90))->code, u"ac871");
    EXPECT_EQ(Itinerary::flight(minutes(QStringLiteral("FLIGHT TO Paris"), start, 90))->to.name, u"Paris");
    // The title must begin with the flight words; a single leading space is enough to reject it.
    EXPECT_FALSE(Itinerary::flight(minutes(QStringLiteral(" Flight to Paris"), start, 90)));

    EXPECT_FALSE(Itinerary::flight(minutes(QStringLiteral("Flight to Atlantis"), start, 90)));
    CalEvent allDay = minutes(QStringLiteral("Flight to Paris"), start, 90);
    allDay.edit().isAllDay = true;
    EXPECT_FALSE(Itinerary::flight(allDay));
}

TEST(Itinerary, TheDepartureCodeEndsTheLocation)
{
    const Date start = at(2025, 3, 5, 8);
    // Only the last word of the location can be the code. It must have three characters, and lower
    // case is refused, but digits pass, so Gate 123 gives 123.
    const struct {
        const char* location;
        std::optional<QString> from;
    } cases[] = {
        {"San Francisco SFO", QStringLiteral("SFO")},
        {"SFO Terminal 2", std::nullopt},
        {"sfo", std::nullopt},
        {"Gate 123", QStringLiteral("123")},
    };
    for (const auto& c : cases) {
        const auto flight = Itinerary::flight(placed(minutes(QStringLiteral("Flight to Paris"), start, 90), c.location));
        ASSERT_TRUE(flight);
        EXPECT_EQ(flight->from, c.from) << c.location;
    }
}

TEST(Itinerary, AFlightArrivesOnTheLocalDayOfLanding)
{
    // Lands at 23:30 in Tokyo on 5 March, which is still the afternoon of 5 March in Berlin.
    const Date lands = atIn("Asia/Tokyo", 2025, 3, 5, 23, 30);
    const CalEvent flight = event(QStringLiteral("Flight to Tokyo (NH 7)"), lands - 11 * 3600.0, lands);
    // The landing is 15:30 in Berlin, 9:30 in New York and 6:30 in Los Angeles, all on the 5th.
    // The key and the single recorded day must therefore be the same for each home.
    for (const QTimeZone& home : {newYork, berlin, losAngeles}) {
        const Itinerary itinerary({flight}, home);
        EXPECT_EQ(itinerary.arrivals.value(QStringLiteral("2025-3-5")), lands) << home.id().constData();
        EXPECT_EQ(itinerary.arrival(at(2025, 3, 5, 18)), lands);
        EXPECT_EQ(recordedDays(itinerary, at(2025, 3, 1), 10), QStringList({"2025-3-5=Tokyo"}));
    }

    // Across the date line: leaving Honolulu on the 9th lands in Tokyo on the 10th.
    const Date tokyoLanding = atIn("Asia/Tokyo", 2025, 3, 10, 15, 0);
    const Itinerary westward({event(QStringLiteral("Flight to Tokyo"), tokyoLanding - 8 * 3600.0, tokyoLanding)}, newYork);
    EXPECT_TRUE(westward.arrivals.contains(QStringLiteral("2025-3-10")));
    // Eastward: landing in Honolulu on the evening of the 10th, already the 11th in Berlin.
    const Date honolulu = atIn("Pacific/Honolulu", 2025, 3, 10, 20, 0);
    const Itinerary eastward({event(QStringLiteral("Flight to Honolulu"), honolulu - 7 * 3600.0, honolulu)}, newYork);
    EXPECT_EQ(eastward.arrivals.keys(), QStringList({"2025-3-10"}));
    EXPECT_EQ(recordedDays(eastward, at(2025, 3, 8), 5), QStringList({"2025-3-10=Honolulu"}));
}

TEST(Itinerary, FlightsSpreadUntilTheNextFlightForAtMostThreeWeeks)
{
    const auto flightTo = [](const QString& city, int day) {
        const Date lands = at(2025, 6, day, 14);
        return event(QStringLiteral("Flight to ") + city, lands - 3600 * 8, lands);
    };
    // Tokyo fills the 1st to the 7th and gives way on the 8th, the day of the next landing. Berlin
    // gets just its landing day because no flight follows it.
    const Itinerary week({flightTo(QStringLiteral("Tokyo"), 1), flightTo(QStringLiteral("Berlin"), 8)}, newYork);
    QStringList expected;
    for (int day = 1; day <= 7; ++day)
        expected.append(QStringLiteral("2025-6-%1=Tokyo").arg(day));
    expected.append(QStringLiteral("2025-6-8=Berlin"));
    EXPECT_EQ(recordedDays(week, at(2025, 5, 30), 12), expected);

    // Home keeps Berlin's offset, so the flight back ends the trip without a day of its own.
    EXPECT_EQ(recordedDays(Itinerary({flightTo(QStringLiteral("Tokyo"), 1), flightTo(QStringLiteral("Berlin"), 8)}, berlin),
                           at(2025, 5, 30), 12).size(), 7);

    // The next flight is 29 days later, but the spread stops 21 days after landing: the 1st plus
    // 21 days is the 22nd, which makes 22 recorded days.
    const Itinerary month({flightTo(QStringLiteral("Tokyo"), 1), flightTo(QStringLiteral("New York"), 30)}, berlin);
    const QStringList days = recordedDays(month, at(2025, 6, 1), 29);
    EXPECT_EQ(days.size(), 22);
    EXPECT_EQ(days.last(), u"2025-6-22=Tokyo");

    // With no later flight to end the trip, only the landing day is recorded.
    EXPECT_EQ(recordedDays(Itinerary({flightTo(QStringLiteral("Tokyo"), 1)}, berlin), at(2025, 5, 30), 10),
              QStringList({"2025-6-1=Tokyo"}));
}

TEST(Itinerary, AStayKeepsAnEarlierFlightGoing)
{
    const Date lands = at(2025, 6, 1, 10);
    const CalEvent flight = event(QStringLiteral("Flight to Tokyo"), lands - 3600 * 11, lands);
    const CalEvent kyoto = placed(event(QStringLiteral("Hotel Granvia"), at(2025, 6, 1, 15), at(2025, 6, 4, 11)),
                                  QStringLiteral("Kyoto"));
    // The order of the list matters here. With the flight first, Tokyo holds the 1st and the stay
    // carries that name on to the 4th. With the stay first, its own place holds all four days and
    // the flight does not replace it. Kyoto is recorded under the name Osaka.
    const QStringList flightFirst = recordedDays(Itinerary({flight, kyoto}, berlin), at(2025, 5, 30), 8);
    EXPECT_EQ(flightFirst, QStringList({"2025-6-1=Tokyo", "2025-6-2=Tokyo", "2025-6-3=Tokyo", "2025-6-4=Tokyo"}));
    const QStringList stayFirst = recordedDays(Itinerary({kyoto, flight}, berlin), at(2025, 5, 30), 8);
    EXPECT_EQ(stayFirst, QStringList({"2025-6-1=Osaka", "2025-6-2=Osaka", "2025-6-3=Osaka", "2025-6-4=Osaka"}));
}

TEST(Itinerary, TheOffsetIsComparedDayByDayAcrossDaylightSaving)
{
    // New York springs forward on 9 March, London three weeks later.
    const CalEvent stay = placed(event(QStringLiteral("Hotel Savoy"), at(2025, 3, 5, 15), at(2025, 3, 12, 11)),
                                 QStringLiteral("London"));
    // From New York, London is 5 hours ahead until 9 March and 4 after: every day differs.
    EXPECT_EQ(recordedDays(Itinerary({stay}, newYork), at(2025, 3, 5), 8).size(), 8);
    // From Lisbon (same offset as London all year) no day is recorded.
    EXPECT_TRUE(Itinerary({stay}, QTimeZone("Europe/Lisbon")).byDay.isEmpty());
}

TEST(Itinerary, TripsBreakWherePlaceOrRecordedDaysChange)
{
    Itinerary itinerary({}, berlin);
    const Itinerary::Place tokyo = placeNamed(QStringLiteral("Tokyo"), "Asia/Tokyo");
    // Osaka has the same zone as Tokyo, so the break between the two trips comes from the name and
    // not from the offset.
    const Itinerary::Place osaka = placeNamed(QStringLiteral("Osaka"), "Asia/Tokyo");
    for (int day = 3; day <= 5; ++day)
        itinerary.byDay.insert(Itinerary::key(at(2025, 3, day)), tokyo);
    for (int day = 6; day <= 7; ++day)
        itinerary.byDay.insert(Itinerary::key(at(2025, 3, day)), osaka);
    const auto trips = itinerary.trips(at(2025, 3, 1), at(2025, 3, 9));
    ASSERT_EQ(trips.size(), 2);
    EXPECT_EQ(trips[0], (Itinerary::Stretch{at(2025, 3, 3), at(2025, 3, 5), tokyo}));
    EXPECT_EQ(trips[1], (Itinerary::Stretch{at(2025, 3, 6), at(2025, 3, 7), osaka}));

    // The end of the range is included and a stretch ends at the start of its last day, so the
    // 9:00 is dropped. A range ending on the 6th cuts the Osaka trip short, and a reversed range
    // gives no trips.
    EXPECT_EQ(itinerary.trips(at(2025, 3, 1), at(2025, 3, 7, 9)).last().to, at(2025, 3, 7));
    EXPECT_EQ(itinerary.trips(at(2025, 3, 1), at(2025, 3, 6)).last().to, at(2025, 3, 6));
    EXPECT_TRUE(itinerary.trips(at(2025, 3, 9), at(2025, 3, 8)).isEmpty());

    // Without the 4th, the 3rd and the 5th are no longer adjacent, so the same place makes two
    // trips.
    itinerary.byDay.remove(Itinerary::key(at(2025, 3, 4)));
    EXPECT_EQ(itinerary.trips(at(2025, 3, 1), at(2025, 3, 5)).size(), 2);
}

TEST(Itinerary, BackHomeIsAPlaceElsewhereThanTheTrip)
{
    const Itinerary fromCalifornia({}, losAngeles);
    const Itinerary::Place tokyo = placeNamed(QStringLiteral("Tokyo"), "Asia/Tokyo");
    const Date start = at(2025, 3, 4, 10);
    // The address is in a home city, yet the conference link makes this a call that can be joined
    // from anywhere, so it does not count as back home.
    CalEvent call = placed(minutes(QStringLiteral("Sync"), start, 30), QStringLiteral("500 Howard St, San Francisco"));
    call.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    // A home city, a five-digit ZIP code or a Canadian postcode marks an event as back home, the
    // last even in lower case without a space. An event without a location does not count, nor
    // does a stay, even one in a home city.
    const struct {
        const char* name;
        CalEvent event;
        bool home;
    } cases[] = {
        {"a city at home", placed(minutes(QStringLiteral("Dentist"), start, 30), QStringLiteral("450 Sutter St, San Francisco")), true},
        {"a ZIP code", placed(minutes(QStringLiteral("Dentist"), start, 30), QStringLiteral("1 Main St, Springfield 62701")), true},
        {"a Canadian postcode", placed(minutes(QStringLiteral("Dentist"), start, 30), QStringLiteral("1 King St W, m5h1a1")), true},
        {"where the user is", placed(minutes(QStringLiteral("Dinner"), start, 30), QStringLiteral("Shibuya, Tokyo")), false},
        {"a call", call, false},
        {"no place", minutes(QStringLiteral("Dentist"), start, 30), false},
        {"a stay", placed(event(QStringLiteral("Hotel Nikko"), start, start + 86400 * 2), QStringLiteral("San Francisco")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromCalifornia.isBackHome(c.event, tokyo), c.home) << c.name;

    const Itinerary fromLondon({}, london);
    const Itinerary::Place newYorkPlace = placeNamed(QStringLiteral("New York"), "America/New_York");
    EXPECT_TRUE(fromLondon.isBackHome(placed(minutes(QStringLiteral("GP"), start, 30), QStringLiteral("10 Strand, London")), newYorkPlace));
    // The street is the same as above but the city is replaced by a British postcode, which is not
    // recognised on its own.
    EXPECT_FALSE(fromLondon.isBackHome(placed(minutes(QStringLiteral("GP"), start, 30), QStringLiteral("10 Strand, WC2N 5HR")), newYorkPlace));
}

TEST(Itinerary, OnTravelDaysRoutineBlocksStayHomeButFlightsDoNot)
{
    Itinerary itinerary({}, losAngeles);
    itinerary.byDay.insert(Itinerary::key(at(2025, 3, 4)), placeNamed(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    const Rhythm rhythm({}, {{QStringLiteral("gym"), true}});
    const CalEvent gym = minutes(QStringLiteral("Gym"), at(2025, 3, 4, 7), 60);
    // Three things are needed for a routine block to stay home: a recorded day, a rhythm to look
    // it up in and a matching title. The next two lines take away the rhythm and then the day.
    EXPECT_TRUE(itinerary.staysHome(gym, at(2025, 3, 4), &rhythm));
    EXPECT_FALSE(itinerary.staysHome(gym, at(2025, 3, 4), nullptr));
    EXPECT_FALSE(itinerary.staysHome(gym, at(2025, 3, 5), &rhythm));
    // The departure airport is in a home city, which would keep another event at home, as it does
    // the Dentist below. A flight is part of the trip and is exempt.
    CalEvent flight = placed(minutes(QStringLiteral("Flight to Tokyo"), at(2025, 3, 4, 1), 600), QStringLiteral("San Francisco SFO"));
    EXPECT_FALSE(itinerary.staysHome(flight, at(2025, 3, 4), &rhythm));
    EXPECT_TRUE(itinerary.staysHome(placed(minutes(QStringLiteral("Dentist"), at(2025, 3, 4, 9), 30),
                                           QStringLiteral("San Francisco")), at(2025, 3, 4), nullptr));
}

TEST(Itinerary, TimeDifferencesInMinutesAndWords)
{
    // The date matters because offsets follow summer time: Delhi is 330 minutes ahead of London in
    // January but would be 270 in July. Minutes are negative when the place is behind, while the
    // words drop the sign. The singular is used only for exactly one hour, so 0 and ½ both take
    // hours.
    const struct {
        const char* home;
        Itinerary::Place place;
        Date on;
        int minutes;
        const char* words;
    } cases[] = {
        {"America/Los_Angeles", placeNamed("Kuala Lumpur", "Asia/Kuala_Lumpur"), at(2025, 7, 1), 900, "15 hours ahead"},
        {"Europe/London", placeNamed("Delhi", "Asia/Kolkata"), at(2025, 1, 15), 330, "5½ hours ahead"},
        {"America/Los_Angeles", placeNamed("Honolulu", "Pacific/Honolulu"), at(2025, 7, 1), -180, "3 hours behind"},
        {"Europe/Berlin", placeNamed("London", "Europe/London"), at(2025, 7, 1), -60, "1 hour behind"},
        {"Europe/London", placeNamed("Paris", "Europe/Paris"), at(2025, 7, 1), 60, "1 hour ahead"},
        {"Europe/Paris", placeNamed("Berlin", "Europe/Berlin"), at(2025, 7, 1), 0, "0 hours ahead"},
        {"Asia/Kolkata", placeNamed("Dhaka", "Asia/Dhaka"), at(2025, 7, 1), 30, "½ hours ahead"},
    };
    for (const auto& c : cases) {
        const Itinerary itinerary({}, QTimeZone(c.home));
        EXPECT_EQ(itinerary.minutesAhead(c.place, c.on), c.minutes) << c.words;
        EXPECT_EQ(itinerary.offsetWords(c.place, c.on), QString::fromUtf8(c.words));
    }
}

TEST(Itinerary, HoursRoundToQuarters)
{
    // Minutes go to the nearest quarter, so 7 gives 0 and 8 gives ¼, but they never round up to
    // the next hour. 53 is nearer to 60 than to 45 and still gives ¾, as does 59; 119 likewise
    // stays at 1¾.
    const std::pair<int, const char*> cases[] = {{0, "0"},  {7, "0"},   {8, "¼"},   {30, "½"},     {53, "¾"},
                                                 {59, "¾"}, {60, "1"},  {67, "1"},  {68, "1¼"},    {90, "1½"},
                                                 {119, "1¾"}, {330, "5½"}, {900, "15"}};
    for (const auto& [minutes, words] : cases)
        EXPECT_EQ(Itinerary::hours(minutes), QString::fromUtf8(words)) << minutes;
}

} // namespace
