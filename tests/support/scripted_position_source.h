/*
 * Turns the request and the reply of a Qt position source into two separate steps: requestUpdate()
 * only adds to a counter, and listeners hear nothing until the test emits a position or an error
 * through answer() or fail().
 */
#pragma once

// A positioning service a test drives by hand: it counts requests and answers only when told.

#include <QDateTime>
#include <QGeoPositionInfoSource>

class ScriptedPositionSource final : public QGeoPositionInfoSource {
public:
    ScriptedPositionSource() : QGeoPositionInfoSource(nullptr) {}

    int requests = 0;
    QGeoPositionInfo known;

    void answer(const QGeoCoordinate& coordinate)
    {
        Q_EMIT positionUpdated(QGeoPositionInfo(coordinate, QDateTime::currentDateTimeUtc()));
    }
    void fail(Error error) { Q_EMIT errorOccurred(error); }

    // Until a test sets `known`, this is a default, invalid position, as when nothing is cached.
    QGeoPositionInfo lastKnownPosition(bool) const override { return known; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override { ++requests; }
};
