#pragma once

#include "base/date.h"

#include <QCoro/QCoroTask>
#include <QGeoCoordinate>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class Defaults;

// Place search and travel times over HTTP: search in the style of Nominatim, routes in the style
// of OSRM. Each base address is a setting, so the service can be swapped for another instance of
// either (or a fake one in tests); the defaults are the public OpenStreetMap services. Transit has
// no free router, so it has no route unless an address is set for it.
//
// The public search service asks every client to identify itself and to send at most one search
// a second; both are kept here, whoever calls.
class MapsService final : public QObject {
    Q_OBJECT
public:
    enum class Mode { drive, transit, walk };

    struct Place {
        QString name;
        QGeoCoordinate coordinate;
    };

    // Settings keys of the base addresses, and their defaults.
    static inline const QString searchKey = QStringLiteral("mapsSearchAddress");
    static inline const QString driveKey = QStringLiteral("mapsDriveAddress");
    static inline const QString walkKey = QStringLiteral("mapsWalkAddress");
    static inline const QString transitKey = QStringLiteral("mapsTransitAddress");
    static inline const QString defaultSearch = QStringLiteral("https://nominatim.openstreetmap.org");
    static inline const QString defaultDrive = QStringLiteral("https://router.project-osrm.org");
    static inline const QString defaultWalk = QStringLiteral("https://routing.openstreetmap.de/routed-foot");

    static constexpr int searchSpacingMs = 1000;
    static constexpr int timeoutMs = 20000;
    // Half the side of the square a search prefers around the user: 80 km across.
    static constexpr double searchRadiusMetres = 40000;

    explicit MapsService(Defaults& defaults, QObject* parent = nullptr);
    static MapsService& shared();

    // The first place the search service finds for a free-text query, preferring places near
    // `near` when given; nothing when it finds none or cannot be reached.
    QCoro::Task<std::optional<Place>> search(QString query, std::optional<QGeoCoordinate> near);
    // The travel time in seconds from one point to another; nothing when there is no route, no
    // router for the mode, or no answer. These routers know no timetable or traffic, so the
    // arrival time the caller has in mind does not change the answer.
    QCoro::Task<std::optional<double>> travelSeconds(QGeoCoordinate from, QGeoCoordinate to, Mode mode);

    // What every request sends as its User-Agent.
    static QByteArray userAgent();

private:
    [[nodiscard]] QString address(const QString& key, const QString& fallback) const;
    QCoro::Task<> waitForSearchSlot();
    QCoro::Task<std::optional<QByteArray>> get(QUrl url);

    Defaults& defaults_;
    QNetworkAccessManager network_;
    qint64 nextSearchMs_ = 0;
};
