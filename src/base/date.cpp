/*
 * Converts between the seconds a moment holds and Qt's milliseconds since 1970.
 */
#include "base/date.h"

#include <QHashFunctions>
#include <QTimeZone>

#include <cmath>

Date Date::now()
{
    return fromUnix(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

Date Date::fromQDateTime(const QDateTime& dateTime)
{
    return fromUnix(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

qint64 Date::unixSeconds() const
{
    // Floor, because a bare cast cuts toward zero: half a second before 1970 gives -1, not 0.
    return qint64(std::floor(unix()));
}

QDateTime Date::toQDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unix() * 1000.0)), Qt::UTC);
}

QString Date::toIsoString() const
{
    return toQDateTime().toString(Qt::ISODateWithMs);
}

size_t qHash(Date date, size_t seed) noexcept
{
    return ::qHash(date.secondsSinceReference(), seed);
}
