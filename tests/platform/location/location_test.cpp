/*
 * Checks how Location derives its permission status from what a position source reports, and which
 * fix it remembers. Each test but one scripts a ScriptedPositionSource: answer() delivers a
 * position, fail() an error, and status, last fix and signals are read straight afterwards. The
 * remaining test passes no source at all.
 */
#include "platform/location/location.h"

#include "support/scripted_position_source.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using ScriptedSource = ScriptedPositionSource;

TEST(Location, UndecidedUntilTheServiceAnswersThenAFixAuthorises)
{
    // The pointer is kept after being handed to Location so that the test can go on driving the
    // source.
    auto* source = new ScriptedSource;
    Location location(source);
    QSignalSpy fixes(&location, &Location::fixed);
    EXPECT_EQ(location.status(), Location::Status::notDetermined);
    EXPECT_FALSE(location.lastFix());

    location.requestFix();
    // Exactly one request, so constructing the Location asked for nothing by itself.
    EXPECT_EQ(source->requests, 1);
    source->answer(QGeoCoordinate(52.52, 13.40));

    EXPECT_EQ(location.status(), Location::Status::authorized);
    ASSERT_TRUE(location.lastFix());
    EXPECT_DOUBLE_EQ(location.lastFix()->latitude(), 52.52);
    EXPECT_EQ(fixes.count(), 1);
}

TEST(Location, AnAccessErrorRefusesAndALaterFixAllowsAgain)
{
    auto* source = new ScriptedSource;
    Location location(source);
    QSignalSpy changes(&location, &Location::statusChanged);
    source->fail(QGeoPositionInfoSource::AccessError);
    EXPECT_EQ(location.status(), Location::Status::denied);
    source->answer(QGeoCoordinate(48.1, 11.6));
    EXPECT_EQ(location.status(), Location::Status::authorized);
    // One change from undecided to denied, and one from denied to authorized.
    EXPECT_EQ(changes.count(), 2);
}

TEST(Location, RepeatedTimeoutsCountAsRefusalButOneDoesNot)
{
    auto* source = new ScriptedSource;
    Location location(source);
    // Starting at 1 stops one timeout short of the limit: a limit of 3 would give two failures
    // here, and the next one refuses.
    for (int i = 1; i < Location::timeoutsBeforeDenied; ++i)
        source->fail(QGeoPositionInfoSource::UpdateTimeoutError);
    EXPECT_EQ(location.status(), Location::Status::notDetermined);
    source->fail(QGeoPositionInfoSource::UpdateTimeoutError);
    EXPECT_EQ(location.status(), Location::Status::denied);
}

TEST(Location, AFixInBetweenResetsTheTimeoutCount)
{
    auto* source = new ScriptedSource;
    Location location(source);
    source->fail(QGeoPositionInfoSource::UpdateTimeoutError);
    source->fail(QGeoPositionInfoSource::UpdateTimeoutError);
    source->answer(QGeoCoordinate(1, 2));
    source->fail(QGeoPositionInfoSource::UpdateTimeoutError);
    // That makes four timeouts in total but two since the fix. The test tells a reset from a
    // running count only while timeoutsBeforeDenied is 3 or 4.
    source->fail(QGeoPositionInfoSource::UpdateTimeoutError);
    EXPECT_EQ(location.status(), Location::Status::authorized);
}

TEST(Location, AnAnswerWithoutAPositionStillAuthorises)
{
    auto* source = new ScriptedSource;
    Location location(source);
    // An error other than refusal or timeout counts as an answer from the service, so access is
    // taken as granted.
    source->fail(QGeoPositionInfoSource::UnknownSourceError);
    EXPECT_EQ(location.status(), Location::Status::authorized);
}

TEST(Location, NoServiceMeansNotAuthorised)
{
    // Without a source there is nothing to wait for, so the status is denied from the start and
    // not undecided.
    Location location(nullptr);
    EXPECT_EQ(location.status(), Location::Status::denied);
    location.requestFix(); // harmless
    EXPECT_FALSE(location.lastFix());
}

TEST(Location, AKnownPositionIsTheFirstFixButDecidesNothing)
{
    auto* source = new ScriptedSource;
    // Set before Location is constructed, so the position is there without any requestFix().
    source->known = QGeoPositionInfo(QGeoCoordinate(35.68, 139.69), QDateTime::currentDateTimeUtc());
    Location location(source);
    ASSERT_TRUE(location.lastFix());
    EXPECT_DOUBLE_EQ(location.lastFix()->longitude(), 139.69);
    // A remembered position does not show that access is allowed now, so the status stays open.
    EXPECT_EQ(location.status(), Location::Status::notDetermined);
}

} // namespace
