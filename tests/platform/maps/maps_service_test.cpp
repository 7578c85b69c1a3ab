/*
 * Checks the place search and travel times of MapsService against a local HTTP server that returns
 * canned answers. A test points the service at its server through Defaults, waits for the
 * coroutine to finish, then looks at both the result and the requests the server recorded. Bad
 * answers of various kinds must end in an empty optional.
 */
#include "platform/maps/maps_service.h"

#include "base/defaults.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Members are built in this order and each needs the one before: the folder holds the defaults
// file, and the service reads the defaults.
struct MapsFixture : ::testing::Test {
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    MapsService maps{defaults};

    // Sets three differently shaped addresses: bare, with a trailing slash, and with a path. The
    // transit address is left out, which the transit test relies on. The service already exists
    // when this runs, so it has to pick up addresses set after its construction.
    void aimAt(const FakeHttpServer& server)
    {
        defaults.setValue(MapsService::searchKey, server.base());
        defaults.setValue(MapsService::driveKey, server.base() + u'/');
        defaults.setValue(MapsService::walkKey, server.base() + QStringLiteral("/foot"));
    }
};

// QGeoCoordinate takes latitude first, while the route addresses expected below put longitude
// first.
const QGeoCoordinate berlin(52.52, 13.40);
const QGeoCoordinate potsdam(52.39, 13.06);

TEST_F(MapsFixture, SearchAsksOnceForTheFirstPlaceNearTheUser)
{
    // Offers two places although one is asked for, to show that the first is taken. The
    // coordinates are strings in the JSON and must be converted.
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, R"([{"lat":"52.3906","lon":"13.0645","display_name":"Potsdam, Brandenburg"},
                                                 {"lat":"1","lon":"2","display_name":"elsewhere"}])"};
    });
    aimAt(server);

    // Runs the event loop until the coroutine is done, so the test can go on with a plain value.
    const auto place = QCoro::waitFor(maps.search(QStringLiteral("Schloss Sanssouci, Potsdam"), berlin));

    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->name, u"Potsdam, Brandenburg");
    EXPECT_NEAR(place->coordinate.latitude(), 52.3906, 1e-9);
    EXPECT_NEAR(place->coordinate.longitude(), 13.0645, 1e-9);
    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = server.requests().first();
    EXPECT_EQ(request.url.path(), u"/search");
    const QUrlQuery query(request.url);
    // Decoded in full, so the comma and spaces of the search text must survive the trip through
    // the URL.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), u"Schloss Sanssouci, Potsdam");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("limit")), u"1");
    // 80 km across, centred on the user: about ±0.36° of latitude and ±0.59° of longitude here.
    const QStringList box = query.queryItemValue(QStringLiteral("viewbox")).split(u',');
    // The order is left, top, right, bottom, so longitude and latitude alternate.
    ASSERT_EQ(box.size(), 4);
    // Half of 80 km is 40 km, and at about 111.2 km a degree that is 0.36° of latitude. A degree
    // of longitude shrinks by cos(52.52°), about 0.608, which gives 0.36 / 0.608 = 0.59°.
    EXPECT_NEAR(box[0].toDouble(), 13.40 - 0.591, 0.01);
    EXPECT_NEAR(box[1].toDouble(), 52.52 + 0.359, 0.01);
    EXPECT_NEAR(box[2].toDouble(), 13.40 + 0.591, 0.01);
    EXPECT_NEAR(box[3].toDouble(), 52.52 - 0.359, 0.01);
    EXPECT_TRUE(request.header("user-agent").startsWith("Kelvoy/"));
}

TEST_F(MapsFixture, SearchWithoutAPositionHasNoRegion)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, R"([{"lat":"52.39","lon":"13.06","display_name":"Potsdam"}])"};
    });
    aimAt(server);
    ASSERT_TRUE(QCoro::waitFor(maps.search(QStringLiteral("Potsdam"), std::nullopt)).has_value());
    // Without a position the parameter must be missing altogether, not present and empty.
    EXPECT_FALSE(QUrlQuery(server.requests().first().url).hasQueryItem(QStringLiteral("viewbox")));
}

TEST_F(MapsFixture, SearchFindsNothingInEmptyBrokenOrFailedAnswers)
{
    // An empty list, text that is not JSON, a latitude that is no number, and two HTTP errors. The
    // 500 carries valid JSON, but its empty list would find nothing anyway.
    const QList<FakeHttpServer::Response> answers{
        {200, "[]"}, {200, "not json"}, {200, R"([{"lat":"north","lon":"13"}])"}, {500, "[]"}, {429, ""}};
    for (const auto& answer : answers) {
        FakeHttpServer server([answer](const FakeHttpServer::Request&) { return answer; });
        aimAt(server);
        MapsService fresh(defaults); // its own one-a-second allowance
        EXPECT_FALSE(QCoro::waitFor(fresh.search(QStringLiteral("Nowhere"), std::nullopt)).has_value())
            << answer.body.constData();
    }
}

TEST_F(MapsFixture, SearchesAreSpacedOneSecondApart)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, "[]"};
    });
    aimAt(server);
    QCoro::waitFor(maps.search(QStringLiteral("one"), std::nullopt));
    // The first search has finished by now, so the wait between the two happens inside this call.
    QCoro::waitFor(maps.search(QStringLiteral("two"), std::nullopt));
    ASSERT_EQ(server.requests().size(), 2);
    // Measured where the server receives them: a busy machine can hold the first request back
    // by some milliseconds, so the gap seen here may be a little under the second kept between
    // sends. Without the spacing it would be a few milliseconds.
    EXPECT_GE(server.requests()[1].receivedMs - server.requests()[0].receivedMs, 900);
}

TEST_F(MapsFixture, TravelTimeComesFromTheRouterOfTheMode)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, R"({"code":"Ok","routes":[{"duration":1325.4,"distance":30000}]})"};
    });
    aimAt(server);

    // Comparing the optional with a number also fails when it is empty, so no separate check is
    // needed.
    EXPECT_EQ(QCoro::waitFor(maps.travelSeconds(berlin, potsdam, MapsService::Mode::drive)), 1325.4);
    EXPECT_EQ(QCoro::waitFor(maps.travelSeconds(berlin, potsdam, MapsService::Mode::walk)), 1325.4);

    ASSERT_EQ(server.requests().size(), 2);
    // Longitude comes first, with six decimals, and start and end are parted by a semicolon. The
    // drive address ended in a slash, which must not be doubled.
    EXPECT_EQ(server.requests()[0].url.path(),
              u"/route/v1/driving/13.400000,52.520000;13.060000,52.390000");
    // The path in the walk address is kept in front of the route, and the profile changes from
    // "driving" to "foot".
    EXPECT_EQ(server.requests()[1].url.path(),
              u"/foot/route/v1/foot/13.400000,52.520000;13.060000,52.390000");
    EXPECT_TRUE(server.requests()[0].header("user-agent").startsWith("Kelvoy/"));
}

TEST_F(MapsFixture, TransitHasNoRouteUnlessARouterIsSet)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, R"({"code":"Ok","routes":[{"duration":2400}]})"};
    });
    aimAt(server);
    EXPECT_FALSE(QCoro::waitFor(maps.travelSeconds(berlin, potsdam, MapsService::Mode::transit)).has_value());
    // The missing address is noticed before anything is sent; the drive router is not used in its
    // place.
    EXPECT_TRUE(server.requests().isEmpty());

    // The same service uses the new address on its next call, so setting it needs no restart.
    defaults.setValue(MapsService::transitKey, server.base());
    EXPECT_EQ(QCoro::waitFor(maps.travelSeconds(berlin, potsdam, MapsService::Mode::transit)), 2400.0);
}

TEST_F(MapsFixture, NoRouteInRefusalsAndBrokenAnswers)
{
    // Covers a refusal in the code field, an Ok with no routes, a duration that is no number, an
    // HTTP 400 and a body that is not JSON.
    const QList<FakeHttpServer::Response> answers{
        {200, R"({"code":"NoRoute","routes":[]})"}, {200, R"({"code":"Ok","routes":[]})"},
        {200, R"({"code":"Ok","routes":[{"duration":"soon"}]})"}, {400, R"({"code":"InvalidQuery"})"},
        {200, "<html>"}};
    for (const auto& answer : answers) {
        FakeHttpServer server([answer](const FakeHttpServer::Request&) { return answer; });
        // One service serves all rounds here, re-aimed at the new server each time, whereas the
        // search test makes a new one per answer.
        aimAt(server);
        EXPECT_FALSE(QCoro::waitFor(maps.travelSeconds(berlin, potsdam, MapsService::Mode::drive)).has_value())
            << answer.body.constData();
    }
}

TEST_F(MapsFixture, OnlyWebAddressesAreAsked)
{
    // The address is set but its scheme is not a web one, so the result is empty, just as when no
    // route is found.
    defaults.setValue(MapsService::driveKey, QStringLiteral("file:///etc"));
    EXPECT_FALSE(QCoro::waitFor(maps.travelSeconds(berlin, potsdam, MapsService::Mode::drive)).has_value());
}

} // namespace
