/*
 * Builds search and route requests, sends them through one shared GET helper and reduces the JSON
 * answers to a place or a number of seconds. A search first reserves a time slot and waits for it;
 * routes go out at once. Failures along the way, from a bad address to an unexpected answer, end
 * as an empty optional, so callers cannot tell an unreachable service from an empty result.
 */
#include "platform/maps/maps_service.h"

#include "base/defaults.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// One clock for the search spacing, shared by every instance: the limit is the service's.
qint64 monotonicMs()
{
    static QElapsedTimer clock = [] { QElapsedTimer timer; timer.start(); return timer; }();
    return clock.elapsed();
}

QString routeProfile(MapsService::Mode mode)
{
    switch (mode) {
    case MapsService::Mode::drive: return QStringLiteral("driving");
    case MapsService::Mode::walk: return QStringLiteral("foot");
    case MapsService::Mode::transit: return QStringLiteral("transit");
    }
    return {};
}

QString lonLat(const QGeoCoordinate& point)
{
    // Longitude comes first, as both the route path and the viewbox expect. Fixed notation avoids
    // exponents, and six decimals resolve to about 0.1 m.
    return QString::number(point.longitude(), 'f', 6) + u',' + QString::number(point.latitude(), 'f', 6);
}

} // namespace

MapsService::MapsService(Defaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults)
{
    // A stalled transfer is aborted after this time and surfaces as a reply error, so an awaiting
    // caller is always resumed.
    network_.setTransferTimeout(timeoutMs);
}

MapsService& MapsService::shared()
{
    static MapsService* instance = new MapsService(Defaults::standard());
    return *instance;
}

QByteArray MapsService::userAgent()
{
    const QString version = QCoreApplication::applicationVersion();
    return "Kelvoy/" + (version.isEmpty() ? QByteArray("0.1") : version.toUtf8())
        + " (Linux calendar; leave-by times)";
}

QString MapsService::address(const QString& key, const QString& fallback) const
{
    const QString stored = defaults_.string(key).value_or(fallback).trimmed();
    return stored.endsWith(u'/') ? stored.chopped(1) : stored;
}

QCoro::Task<> MapsService::waitForSearchSlot()
{
    const qint64 now = monotonicMs();
    // The slot is claimed before the coroutine suspends, so overlapping searches queue up. With
    // now 5000 and the next slot at 5400, this search waits 400 ms and moves the next slot to
    // 6400; another arriving at 5100 then waits 1300 ms.
    const qint64 slot = std::max(now, nextSearchMs_);
    nextSearchMs_ = slot + searchSpacingMs;
    if (slot > now) {
        QTimer timer;
        timer.setSingleShot(true);
        // A coarse timer may fire up to 5% early, and the service allows one search a second.
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(int(slot - now));
        co_await timer;
    }
}

QCoro::Task<std::optional<QByteArray>> MapsService::get(QUrl url)
{
    // The base address is a setting, so it may hold anything; this keeps schemes such as file from
    // reaching the network manager, which can open them.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http"))
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "application/json");
    // The caller owns the reply, so the pointer frees it on each way out.
    std::unique_ptr<QNetworkReply> reply(co_await network_.get(request));
    if (!reply || reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    co_return reply->readAll();
}

QCoro::Task<std::optional<MapsService::Place>> MapsService::search(
    QString query, std::optional<QGeoCoordinate> near)
{
    QUrl url(address(searchKey, defaultSearch) + QStringLiteral("/search"));
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("q"), query);
    items.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    items.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
    if (near && near->isValid()) {
        const double latSpan = searchRadiusMetres / 111320.0;
        // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees the 40 km
        // span is about 0.36 degrees of latitude but 0.72 of longitude. The floor of 0.01 keeps
        // the division finite at the poles.
        const double lonSpan = searchRadiusMetres
            / (111320.0 * std::max(0.01, std::cos(qDegreesToRadians(near->latitude()))));
        const QGeoCoordinate corner1(near->latitude() + latSpan, near->longitude() - lonSpan);
        const QGeoCoordinate corner2(near->latitude() - latSpan, near->longitude() + lonSpan);
        // Sent without the bounded parameter, the viewbox only ranks nearby places higher; a match
        // outside it can still be returned.
        items.addQueryItem(QStringLiteral("viewbox"), lonLat(corner1) + u',' + lonLat(corner2));
    }
    url.setQuery(items);

    co_await waitForSearchSlot();
    const auto body = co_await get(url);
    if (!body)
        co_return std::nullopt;
    // A body that is not JSON, or not an array, becomes an empty array here and so counts as
    // nothing found.
    const QJsonArray found = QJsonDocument::fromJson(*body).array();
    if (found.isEmpty() || !found.first().isObject())
        co_return std::nullopt;
    const QJsonObject first = found.first().toObject();
    bool latOk = false;
    bool lonOk = false;
    // Coordinates arrive as JSON strings; a plain JSON number would read as an empty string and
    // fail the conversion.
    const double lat = first.value(QStringLiteral("lat")).toString().toDouble(&latOk);
    const double lon = first.value(QStringLiteral("lon")).toString().toDouble(&lonOk);
    const QGeoCoordinate point(lat, lon);
    if (!latOk || !lonOk || !point.isValid())
        co_return std::nullopt;
    co_return Place{first.value(QStringLiteral("display_name")).toString(), point};
}

QCoro::Task<std::optional<double>> MapsService::travelSeconds(
    QGeoCoordinate from, QGeoCoordinate to, Mode mode)
{
    // Transit falls back to an empty address, which the check below turns into no route.
    const QString base = mode == Mode::drive ? address(driveKey, defaultDrive)
        : mode == Mode::walk                 ? address(walkKey, defaultWalk)
                                             : address(transitKey, QString());
    if (base.isEmpty() || !from.isValid() || !to.isValid())
        co_return std::nullopt;
    QUrl url(base + QStringLiteral("/route/v1/") + routeProfile(mode) + u'/' + lonLat(from) + u';'
             + lonLat(to));
    // Only the duration is used, so the route geometry is left out of the answer.
    url.setQuery(QStringLiteral("overview=false"));
    const auto body = co_await get(url);
    if (!body)
        co_return std::nullopt;
    const QJsonObject answer = QJsonDocument::fromJson(*body).object();
    if (answer.value(QStringLiteral("code")).toString() != u"Ok")
        co_return std::nullopt;
    const QJsonArray routes = answer.value(QStringLiteral("routes")).toArray();
    if (routes.isEmpty())
        co_return std::nullopt;
    const QJsonValue duration = routes.first().toObject().value(QStringLiteral("duration"));
    // A missing duration must not pass as zero seconds, which would read as already being there.
    if (!duration.isDouble() || duration.toDouble() < 0)
        co_return std::nullopt;
    co_return duration.toDouble();
}
