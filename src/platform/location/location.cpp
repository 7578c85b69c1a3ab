/*
 * Folds the answers of a positioning source into a permission status and a last known position.
 * Requests go out through the source and return as its signals: a valid position stores the fix
 * and authorizes, while an error is sorted into refusal, timeout or a plain lack of position.
 * Status changes pass through one setter that signals only real changes.
 */
#include "platform/location/location.h"

#include <QVariantMap>

Location::Location(QGeoPositionInfoSource* source, QObject* parent)
    : QObject(parent), source_(source)
{
    if (!source_) {
        status_ = Status::denied;
        return;
    }
    source_->setParent(this);
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &Location::onPosition);
    connect(source_, &QGeoPositionInfoSource::errorOccurred, this, &Location::onError);
    // A cached position fills the last fix but leaves the status undetermined, since the service
    // has not yet answered a request.
    const QGeoPositionInfo known = source_->lastKnownPosition();
    if (known.isValid() && known.coordinate().isValid())
        lastFix_ = known.coordinate();
}

Location& Location::shared()
{
    static Location* instance = [] {
        const QVariantMap parameters{{QStringLiteral("desktopId"), QStringLiteral("kelvoy")}};
        auto* source = QGeoPositionInfoSource::createDefaultSource(parameters, nullptr);
        if (source)
            source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        return new Location(source);
    }();
    return *instance;
}

void Location::requestFix()
{
    if (source_)
        source_->requestUpdate(requestTimeoutMs);
}

void Location::setStatus(Status status)
{
    if (status_ == status)
        return;
    status_ = status;
    Q_EMIT statusChanged(status_);
}

void Location::onPosition(const QGeoPositionInfo& info)
{
    // An invalid position is dropped whole: it neither resets the timeout count nor changes the
    // status.
    if (!info.isValid() || !info.coordinate().isValid())
        return;
    timeouts_ = 0;
    lastFix_ = info.coordinate();
    setStatus(Status::authorized);
    Q_EMIT fixed(*lastFix_);
}

void Location::onError(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
    case QGeoPositionInfoSource::ClosedError:
        timeouts_ = 0;
        setStatus(Status::denied);
        return;
    case QGeoPositionInfoSource::UpdateTimeoutError:
        // Only consecutive timeouts add up: two, then a fix, then another leave the count at 1,
        // while a third in a row reaches 3 and denies.
        if (++timeouts_ >= timeoutsBeforeDenied)
            setStatus(Status::denied);
        return;
    case QGeoPositionInfoSource::UnknownSourceError:
    case QGeoPositionInfoSource::NoError:
        // The service answered, only without a position this time.
        timeouts_ = 0;
        setStatus(Status::authorized);
        return;
    }
}
