#include "platform/calendarstore/wall_zone.h"

#include "base/zone_offsets.h"

#include <QHash>
#include <QMutex>

namespace {

std::optional<QTimeZone> validZone(const QByteArray& id)
{
    // Only names the zone database knows: QTimeZone also takes POSIX rules ("XYZ3", or any
    // word of letters as a zone at offset 0), which would hide the file's own VTIMEZONE.
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id))
        return std::nullopt;
    QTimeZone zone(id);
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

std::optional<QTimeZone> lookUp(const QByteArray& tzid)
{
    if (auto zone = validZone(tzid))
        return zone;
    // Outlook and Exchange write Windows names ("W. Europe Standard Time").
    if (auto zone = validZone(QTimeZone::windowsIdToDefaultIanaId(tzid)))
        return zone;
    // Some writers put a prefix before the name: "/freeassociation.sourceforge.net/Europe/Berlin".
    const QList<QByteArray> parts = tzid.split('/');
    for (qsizetype count : {3, 2}) {
        if (parts.size() <= count)
            continue;
        if (auto zone = validZone(parts.sliced(parts.size() - count).join('/')))
            return zone;
    }
    return std::nullopt;
}

constexpr qint64 unixJulianDay = 2440588;
constexpr qint64 daySeconds = 86400;

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A zone's offset from UTC around a moment, when it holds from a day before to a day after:
// on almost every day of almost every zone it does, and then converting a wall time is plain
// arithmetic instead of a trip through the zone database, which would dominate reading.
std::optional<int> steadyOffset(const QTimeZone& zone, qint64 unixSeconds)
{
    const auto offsets = ZoneOffsets::of(zone);
    const int before = offsets->at(unixSeconds - daySeconds);
    if (offsets->at(unixSeconds + daySeconds) != before)
        return std::nullopt;
    return before;
}

QDateTime wallDateTime(const icaltimetype& wall, const QTimeZone& zone)
{
    return QDateTime(QDate(wall.year, wall.month, wall.day),
                     QTime(wall.hour, wall.minute, wall.second), zone);
}

icaltimetype wallOf(QDate day, QTime time, bool isDate)
{
    icaltimetype wall = icaltime_null_time();
    wall.year = day.year();
    wall.month = day.month();
    wall.day = day.day();
    wall.is_date = isDate ? 1 : 0;
    if (!isDate) {
        wall.hour = time.hour();
        wall.minute = time.minute();
        wall.second = time.second();
    }
    return wall;
}

} // namespace

std::optional<QTimeZone> WallZone::systemZone(const QByteArray& tzid)
{
    // Looking a name up reads the zone database; events repeat the same few names.
    static QMutex mutex;
    static QHash<QByteArray, std::optional<QTimeZone>> known;
    QMutexLocker locker(&mutex);
    auto found = known.constFind(tzid);
    if (found != known.constEnd())
        return *found;
    return *known.insert(tzid, lookUp(tzid));
}

WallZone WallZone::of(icalproperty* property, icalcomponent* calendar, const QTimeZone& local)
{
    icalvalue* value = icalproperty_get_value(property);
    if (value && icalvalue_isa(value) == ICAL_DATETIME_VALUE
        && icaltime_is_utc(icalvalue_get_datetime(value)))
        return utc(local);
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid || !*tzid)
        return floating(local);
    if (auto zone = systemZone(QByteArray(tzid)))
        return system(*zone, local, QByteArray(tzid));
    if (calendar) {
        if (icaltimezone* fileZone = icalcomponent_get_timezone(calendar, tzid))
            return fromFile(fileZone, local, QByteArray(tzid));
    }
    return floating(local);
}

Date WallZone::toDate(const icaltimetype& wall) const
{
    const qint64 day = QDate(wall.year, wall.month, wall.day).toJulianDay() - unixJulianDay;
    const QTimeZone& zone = (zoned_ && !wall.is_date) ? zone_ : local_;
    if (!fileZone_ || wall.is_date) {
        const qint64 clock = wall.is_date ? 0 : wall.hour * 3600 + wall.minute * 60 + wall.second;
        if (const auto offset = steadyOffset(zone, day * daySeconds + clock)) {
            return Date::fromUnix(double(day * daySeconds + clock - *offset));
        }
    }
    if (wall.is_date)
        return Date::fromUnix(double(QDate(wall.year, wall.month, wall.day).startOfDay(local_).toSecsSinceEpoch()));
    if (fileZone_) {
        icaltimetype zoned = wall;
        zoned.zone = fileZone_;
        return Date::fromUnix(double(icaltime_as_timet_with_zone(zoned, fileZone_)));
    }
    return Date::fromUnix(double(wallDateTime(wall, zoned_ ? zone_ : local_).toSecsSinceEpoch()));
}

icaltimetype WallZone::toWall(Date date, bool isDate) const
{
    const auto seconds = qint64(std::floor(date.unix()));
    if (fileZone_ && !isDate) {
        icaltimetype wall = icaltime_from_timet_with_zone(time_t(seconds), 0, fileZone_);
        wall.zone = nullptr;
        return wall;
    }
    const QTimeZone& zone = (zoned_ && !isDate && !fileZone_) ? zone_ : local_;
    if (const auto offset = steadyOffset(zone, seconds)) {
        const qint64 wallSeconds = seconds + *offset;
        const QDate day = QDate::fromJulianDay(floorDiv(wallSeconds, daySeconds) + unixJulianDay);
        const qint64 clock = wallSeconds - floorDiv(wallSeconds, daySeconds) * daySeconds;
        return wallOf(day, QTime::fromMSecsSinceStartOfDay(int(clock * 1000)), isDate);
    }
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds, zone);
    return wallOf(moment.date(), moment.time(), isDate);
}

std::optional<QTimeZone> WallZone::timeZone() const
{
    if (!zoned_ || fileZone_)
        return std::nullopt;
    return zone_;
}
