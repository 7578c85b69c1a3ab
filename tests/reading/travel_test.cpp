/*
 * Runs travel estimates from a position fix through place search and route to minutes and a leave
 * time, with a scripted position source and a local HTTP server in place of the real services. A
 * test gives a fix, calls refresh to start look-ups, lets settle run the event loop until none is
 * in flight, and then reads the trip, the estimate or the leave time. Answers come from fixture
 * fields that a test may change between refreshes. The last tests cover rules that need no
 * network: mode names, short place names and directions links.
 */
#include "reading/travel.h"

#include "base/defaults.h"
#include "core/sky.h"
#include "platform/location/location.h"

#include "events.h"
#include "support/fake_http_server.h"
#include "support/scripted_position_source.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

using TripKind = Travel::Trip::Kind;

// Latitude comes first here, while the route request further down writes longitude first.
const QGeoCoordinate alexanderplatz(52.5219, 13.4132);
// About 100 m from Alexanderplatz.
const QByteArray nearbyAnswer = R"([{"lat":"52.5225","lon":"13.4145","display_name":"Fernsehturm"}])";
const QByteArray potsdamAnswer = R"([{"lat":"52.3906","lon":"13.0645","display_name":"Potsdam"}])";

// The smallest route answer the tests need: one route with its duration in seconds.
QByteArray route(double seconds)
{
    return QStringLiteral(R"({"code":"Ok","routes":[{"duration":%1}]})").arg(seconds).toUtf8();
}

// Members are destroyed in reverse order, so the Travel object, declared after the settings, maps,
// location and clock value it was given, goes before them. Keep it below them when adding fields.
struct TravelTest : ::testing::Test {
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    QByteArray searchAnswer = potsdamAnswer;
    double routeSeconds = 1325;
    // Reads the answer fields at each request, so a test can change them after the server has
    // started. Whatever is not a search gets the route, whether driving or walking.
    FakeHttpServer server{[this](const FakeHttpServer::Request& request) {
        if (request.url.path() == u"/search")
            return FakeHttpServer::Response{200, searchAnswer};
        return FakeHttpServer::Response{200, route(routeSeconds)};
    }};
    MapsService maps{defaults};
    // Kept as a pointer so tests can deliver fixes and errors after Location has received it.
    ScriptedPositionSource* source = new ScriptedPositionSource;
    Location location{source};
    // The clock Travel reads for itself, apart from the time passed to refresh and trip. Tests
    // that move time forward pass a later time and leave this one alone.
    Date clockNow = at(2025, 3, 4, 12);
    std::unique_ptr<Travel> travel;
    const Date now = at(2025, 3, 4, 12);

    // The addresses are set before Travel is built, so no request can go to a real service. Sky
    // keeps its coordinate in static state, so it is cleared here and again after each test, or a
    // fix would leak into the next one.
    void SetUp() override
    {
        defaults.setValue(MapsService::searchKey, server.base());
        defaults.setValue(MapsService::driveKey, server.base());
        defaults.setValue(MapsService::walkKey, server.base());
        Sky::setCoordinate(std::nullopt);
        travel = std::make_unique<Travel>(location, maps, defaults, [this] { return clockNow; });
    }
    void TearDown() override { Sky::setCoordinate(std::nullopt); }

    void authorise() { source->answer(alexanderplatz); }

    // Runs the event loop until every look-up has come back.
    void settle()
    {
        // Ten seconds bound the wait, so an answer that never comes fails the test and does not
        // hang it. The assertion ends only this helper; the calling test carries on.
        QDeadlineTimer deadline(10000);
        while (!travel->inFlight().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(travel->inFlight().isEmpty());
    }
    // Counts searches apart from routes, which lets a test show that a known place is not searched
    // again.
    qsizetype searches() const
    {
        return std::count_if(server.requests().cbegin(), server.requests().cend(),
                             [](const auto& request) { return request.url.path() == u"/search"; });
    }

    // The default id makes repeated calls stand for the same event, so a later call finds the
    // earlier estimate. Another id gives a separate event at the same place.
    CalEvent lunch(double hoursAhead = 2, const QString& id = QStringLiteral("lunch")) const
    {
        return placed(minutes(QStringLiteral("Lunch"), now + hoursAhead * 3600, 60, id), QStringLiteral("Schloss Sanssouci, Potsdam"));
    }
};

TEST_F(TravelTest, WithoutTheLocationNothingIsLookedUp)
{
    EXPECT_FALSE(travel->authorized());
    EXPECT_EQ(source->requests, 1); // asked once, to find out
    travel->refresh({lunch()}, now);
    EXPECT_TRUE(travel->inFlight().isEmpty());
    EXPECT_EQ(source->requests, 1);
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::of(TripKind::locationOff));
    // A missing place is reported even while the location is off, and switching the feature off
    // outranks the missing location.
    EXPECT_EQ(travel->trip(minutes(QStringLiteral("Call"), now + 3600, 30), now), Travel::Trip::of(TripKind::noPlace));
    defaults.setValue(QStringLiteral("leaveBy"), false);
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::of(TripKind::off));

    source->fail(QGeoPositionInfoSource::AccessError);
    EXPECT_FALSE(travel->authorized());
}

TEST_F(TravelTest, AFixAuthorisesAndFeedsTheSky)
{
    authorise();
    EXPECT_TRUE(travel->authorized());
    ASSERT_TRUE(Sky::coordinate());
    EXPECT_DOUBLE_EQ(Sky::coordinate()->latitude, alexanderplatz.latitude());
    EXPECT_EQ(source->requests, 2); // the probe, then one fix on authorisation
}

TEST_F(TravelTest, ALookUpRunsEndToEndAndGivesTheLeaveTime)
{
    authorise();
    travel->refresh({lunch()}, now);
    EXPECT_TRUE(travel->inFlight().contains(QStringLiteral("lunch")));
    // Until the answers arrive the trip reads as working, so this check has to come before settle.
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::of(TripKind::working));
    settle();

    // 1325 seconds are 22.08 minutes, shown as 22. The leave time adds five minutes to that: a
    // 14:00 lunch means leaving at 13:33, which is 27 minutes before.
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::known(22, Travel::Mode::drive));
    ASSERT_TRUE(travel->estimate(lunch()));
    EXPECT_EQ(travel->estimate(lunch())->computed, clockNow);
    EXPECT_EQ(travel->leaveBy(lunch()), lunch()->start - 27 * 60);

    const auto& search = server.requests().first();
    EXPECT_EQ(QUrlQuery(search.url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), u"Schloss Sanssouci, Potsdam");
    EXPECT_TRUE(QUrlQuery(search.url).hasQueryItem(QStringLiteral("viewbox")));
    // Origin and destination each go out as longitude, then latitude, with six decimals and a
    // semicolon between them.
    EXPECT_TRUE(server.requests().last().url.path().startsWith(u"/route/v1/driving/13.413200,52.521900;13.064500,52.390600"));

    // A second event at the same place uses the place already found.
    travel->refresh({lunch(3, QStringLiteral("dinner"))}, now);
    settle();
    EXPECT_EQ(searches(), 1);
}

TEST_F(TravelTest, ResultsStandTenMinutesInTheirOwnMode)
{
    authorise();
    travel->refresh({lunch()}, now);
    settle();
    const qsizetype asked = server.requests().size();
    // At 599 seconds the estimate still stands; at exactly 600 it is fetched again.
    travel->refresh({lunch()}, now + 599);
    EXPECT_TRUE(travel->inFlight().isEmpty());
    travel->refresh({lunch()}, now + 600);
    EXPECT_FALSE(travel->inFlight().isEmpty());
    settle();
    EXPECT_EQ(server.requests().size(), asked + 1); // a route only: the place was found before

    defaults.setValue(QStringLiteral("travelMode"), QStringLiteral("walk"));
    travel->refresh({lunch()}, now + 700);
    EXPECT_FALSE(travel->inFlight().isEmpty());
    settle();
    // The server gives the same duration for walking, so the minutes stay 22 and only the mode
    // tells the new estimate from the old.
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::known(22, Travel::Mode::walk));
}

TEST_F(TravelTest, OnlyEventsStartingWithinEightHoursAreLookedUp)
{
    authorise();
    // Both ends of the window are shut: an event starting this very second, one already begun and
    // one exactly eight hours away are all left out.
    const QList<CalEvent> notDue{placed(minutes(QStringLiteral("Now"), now, 30, QStringLiteral("now")), QStringLiteral("Potsdam")),
                                 placed(minutes(QStringLiteral("Past"), now - 60, 30, QStringLiteral("past")), QStringLiteral("Potsdam")),
                                 lunch(8, QStringLiteral("eight"))};
    travel->refresh(notDue, now);
    EXPECT_TRUE(travel->inFlight().isEmpty());
    EXPECT_EQ(travel->trip(lunch(8, QStringLiteral("eight")), now), Travel::Trip::of(TripKind::notYet));
    // 7.99 hours is 36 seconds inside the window. This event was never passed to refresh, so
    // working here means that an estimate is due, not that a request is running.
    EXPECT_EQ(travel->trip(lunch(7.99, QStringLiteral("soon")), now), Travel::Trip::of(TripKind::working));
}

TEST_F(TravelTest, FailuresAreKeptHalfAnHour)
{
    authorise();
    // An empty result list is a completed search without a match, which is kept as a failure.
    searchAnswer = "[]";
    travel->refresh({lunch()}, now);
    settle();
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::of(TripKind::notFound));
    EXPECT_FALSE(travel->leaveBy(lunch()));

    // The server could answer properly from here on, so the silence at 1799 seconds comes from the
    // remembered failure alone. At 1800 the look-up runs again, and its success clears the record.
    searchAnswer = potsdamAnswer;
    travel->refresh({lunch()}, clockNow + 1799);
    EXPECT_TRUE(travel->inFlight().isEmpty());
    travel->refresh({lunch()}, clockNow + 1800);
    settle();
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::known(22, Travel::Mode::drive));
    EXPECT_TRUE(travel->failed().isEmpty());
}

TEST_F(TravelTest, MinutesRoundToTheNearestAndAtLeastOne)
{
    authorise();
    // 20 seconds would round to zero and is raised to one. 89 seconds are 1.48 minutes and give 1,
    // while 90 are 1.5 and go up to 2.
    const std::pair<double, int> cases[] = {{20, 1}, {89, 1}, {90, 2}, {1325, 22}};
    Date when = now;
    for (const auto& [seconds, minutes] : cases) {
        routeSeconds = seconds;
        // Each round moves on ten minutes, or refresh would keep the previous estimate and the new
        // duration would never be asked for.
        when = when + 600;
        travel->refresh({lunch()}, when);
        settle();
        EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::known(minutes, Travel::Mode::drive)) << seconds;
    }
}

TEST_F(TravelTest, AtThePlaceThereIsNoLeaveTime)
{
    authorise();
    searchAnswer = nearbyAnswer;
    travel->refresh({lunch()}, now);
    settle();
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::of(TripKind::here));
    EXPECT_FALSE(travel->leaveBy(lunch()));
    EXPECT_EQ(searches(), server.requests().size()); // no route asked for
}

TEST_F(TravelTest, TransitHasNoRouteWithoutARouter)
{
    authorise();
    // The fixture sets a server for driving and for walking but none for transit, so the trip ends
    // without a route.
    defaults.setValue(QStringLiteral("travelMode"), QStringLiteral("transit"));
    travel->refresh({lunch()}, now);
    settle();
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::of(TripKind::noRoute));
}

TEST_F(TravelTest, AChangeOfModeStartsOver)
{
    authorise();
    travel->refresh({lunch()}, now);
    settle();
    // The empty list starts no new look-up, and the mode setting itself is untouched. The trip
    // going back to working therefore shows that this call dropped the estimate.
    travel->modeChanged({}, now);
    EXPECT_EQ(travel->trip(lunch(), now), Travel::Trip::of(TripKind::working));
    // Same id with a start nine hours ahead: the window is judged from the event passed in.
    EXPECT_EQ(travel->trip(lunch(9), now), Travel::Trip::of(TripKind::notYet));
}

TEST(TravelRules, ModesAndTheirWords)
{
    // Whole hours leave out the minutes, and 95 splits into 1 hour and 35. Transit takes "by"
    // where the other modes simply follow the time.
    EXPECT_EQ(Travel::Mode(Travel::Mode::drive).words(22), u"22 min drive");
    EXPECT_EQ(Travel::Mode(Travel::Mode::transit).words(60), u"1 hr by transit");
    EXPECT_EQ(Travel::Mode(Travel::Mode::walk).words(95), u"1 hr 35 min walk");
    EXPECT_EQ(Travel::Mode::fromRaw(QStringLiteral("walk")), Travel::Mode::walk);
    EXPECT_FALSE(Travel::Mode::fromRaw(QStringLiteral("fly")));
    QTemporaryDir dir;
    Defaults defaults(dir.filePath(QStringLiteral("d.json")));
    EXPECT_EQ(Travel::Mode::current(defaults), Travel::Mode::drive);
    // An unknown stored word falls back to driving, just as an unset one does, although reading
    // the raw word itself gives no mode.
    defaults.setValue(QStringLiteral("travelMode"), QStringLiteral("teleport"));
    EXPECT_EQ(Travel::Mode::current(defaults), Travel::Mode::drive);
    defaults.setValue(QStringLiteral("travelMode"), QStringLiteral("transit"));
    EXPECT_EQ(Travel::Mode::current(defaults), Travel::Mode::transit);
}

TEST(TravelRules, ShortPlacesAndDirections)
{
    // Blanks and line breaks at the front go first, or the second address would shorten to
    // nothing. The name then ends at the first comma.
    EXPECT_EQ(Travel::shortPlace(QStringLiteral("  Café Einstein, Kurfürstenstraße 58\n10785 Berlin")), u"Café Einstein");
    EXPECT_EQ(Travel::shortPlace(QStringLiteral("\n\tTorstraße 1, Berlin\u2028Germany")), u"Torstraße 1");
    EXPECT_EQ(Travel::shortPlace(QStringLiteral(" Tempelhofer Feld ")), u"Tempelhofer Feld");
    EXPECT_EQ(Travel::place(placed(minutes(QStringLiteral("x"), at(2025, 3, 4), 30), QStringLiteral("  Torstraße 1  "))),
              u"Torstraße 1");
    // The name of a call service in the location field is no place to travel to.
    EXPECT_FALSE(Travel::place(placed(minutes(QStringLiteral("x"), at(2025, 3, 4), 30), QStringLiteral("Zoom"))));

    // The address must survive encoding with its comma, spaces and ß, and the walking mode must
    // select the foot engine.
    const QUrl link = Travel::directionsLink(QStringLiteral("Torstraße 1, Berlin"), Travel::Mode::walk);
    EXPECT_EQ(link.scheme(), u"https");
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), u"Torstraße 1, Berlin");
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("engine")), u"fossgis_osrm_foot");
}

} // namespace
