/*
 * Works out sunrise, sunset and solar noon for a day and place, and derives the sky's phase, the
 * logo stripe and the day's bands from them. The place is the shared coordinate or, without one, a
 * guess from the time zone; results go through a cache before any trigonometry is done. Phases are
 * addressed by their index in dayPhases(), so its order must not change alone. phase() and bands()
 * each hold the same eight offsets from the sun times and must be changed together. The coordinate
 * and the cache have a mutex each, and the two are not held at once.
 */
#include "core/sky.h"

#include "core/palette.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double degrees = std::numbers::pi / 180.0;

QMutex coordinateLock;
std::optional<Sky::Coordinate> sharedCoordinate;

QMutex sunLock;
// Does no locking itself: a caller must hold sunLock for as long as it uses the reference or an
// iterator from it.
QHash<QString, Sky::SunTimes>& sunCache()
{
    static QHash<QString, Sky::SunTimes> cache;
    return cache;
}

const QHash<QString, Sky::Coordinate>& zoneTable()
{
    static const QHash<QString, Sky::Coordinate> table{
        {"America/Los_Angeles", {37.77, -122.42}}, {"America/Vancouver", {49.28, -123.12}},
        {"America/Denver", {39.74, -104.99}},      {"America/Phoenix", {33.45, -112.07}},
        {"America/Chicago", {41.88, -87.63}},      {"America/New_York", {40.71, -74.01}},
        {"America/Toronto", {43.65, -79.38}},      {"Europe/London", {51.51, -0.13}},
        {"Europe/Paris", {48.86, 2.35}},           {"Europe/Berlin", {52.52, 13.4}},
        {"Asia/Dubai", {25.2, 55.27}},             {"Asia/Karachi", {24.86, 67.01}},
        {"Asia/Kolkata", {19.08, 72.88}},          {"Asia/Dhaka", {23.81, 90.41}},
        {"Asia/Singapore", {1.35, 103.82}},        {"Asia/Tokyo", {35.68, 139.69}},
        {"Australia/Sydney", {-33.87, 151.21}},
    };
    return table;
}

// Days and places closer than a tenth of a degree share an entry.
QString cacheKey(Date date, Sky::Coordinate coordinate)
{
    const DayCalendar::Components day = DayCalendar::current().components(date);
    // Coordinates are cut to tenths, so latitudes 37.72 and 37.77 both give 377. The separators
    // keep the fields from running together.
    return QStringLiteral("%1-%2-%3|%4,%5")
        .arg(day.year)
        .arg(day.month)
        .arg(day.day)
        .arg(qint64(std::trunc(coordinate.latitude * 10)))
        .arg(qint64(std::trunc(coordinate.longitude * 10)));
}

// The index must lie within the eight phases, since at() does not accept one out of range.
const Sky::Phase& phaseNamed(int index)
{
    return Sky::dayPhases().at(index);
}

} // namespace

namespace Sky {

std::optional<Coordinate> coordinate()
{
    QMutexLocker lock(&coordinateLock);
    return sharedCoordinate;
}

void setCoordinate(const std::optional<Coordinate>& value)
{
    QMutexLocker lock(&coordinateLock);
    sharedCoordinate = value;
}

const QList<Phase>& dayPhases()
{
    static const QList<Phase> phases{
        {"Night", 63, 59, 209, false},       {"Dawn", 232, 79, 122, false},  {"Sunrise", 247, 98, 45, false},
        {"Morning", 236, 150, 0, true},      {"Midday", 30, 123, 255, false}, {"Golden hour", 245, 128, 24, true},
        {"Sunset", 238, 67, 95, false},      {"Dusk", 127, 79, 240, false},
    };
    return phases;
}

Rgb Phase::accent(bool night) const
{
    if (night) {
        // Moves a channel 42% of the way to 255 and then scales it to 0…1: a red of 63 becomes
        // 143.64, or about 0.56.
        const auto lighter = [](double c) { return (c + (255 - c) * 0.42) / 255; };
        return {lighter(r), lighter(g), lighter(b), 1};
    }
    // Blue is cut the most and red the least, so the colour grows warmer as it darkens.
    if (wantsInk)
        return {r * 0.78 / 255, g * 0.72 / 255, b * 0.6 / 255, 1};
    return color();
}

Rgb Phase::accent(const Palette& palette) const
{
    return accent(palette.isNight);
}

Coordinate guessCoordinate(const QTimeZone& zone, Date now)
{
    const auto known = zoneTable().constFind(QString::fromUtf8(zone.id()));
    if (known != zoneTable().constEnd())
        return *known;
    // The sky turns 15° an hour, so a zone eight hours ahead of UTC is placed at longitude 120.
    // The offset is the one in force at that moment, including any summer time.
    return {40, DayCalendar(zone).secondsFromUtc(now) / 3600.0 * 15};
}

SunTimes computeSunTimes(Date date, Coordinate coordinate, const DayCalendar& calendar)
{
    const int dayOfYear = calendar.localDate(date).dayOfYear();
    // The day's position in the year as an angle, 0 on 1 January. A day number of 0 also gives 0
    // instead of a negative angle.
    const double gamma = dayOfYear > 0 ? 2 * std::numbers::pi / 365 * (dayOfYear - 1) : 0;
    // The equation of time, in minutes: how far the sun runs ahead of or behind the clock.
    const double eqtime = 229.18 * (0.000075 + 0.001868 * std::cos(gamma) - 0.032077 * std::sin(gamma)
                                    - 0.014615 * std::cos(2 * gamma) - 0.040849 * std::sin(2 * gamma));
    // The sun's declination, in radians, ready for the trigonometry below.
    const double decl = 0.006918 - 0.399912 * std::cos(gamma) + 0.070257 * std::sin(gamma)
                        - 0.006758 * std::cos(2 * gamma) + 0.000907 * std::sin(2 * gamma)
                        - 0.002697 * std::cos(3 * gamma) + 0.00148 * std::sin(3 * gamma);
    const double latitude = coordinate.latitude * degrees;
    // Clamped: beyond ±1 the sun never sets (180°) or never rises (0°) that day.
    const double x = std::clamp(std::cos(90.833 * degrees) / (std::cos(latitude) * std::cos(decl))
                                    - std::tan(latitude) * std::tan(decl),
                                -1.0, 1.0);
    // Back to degrees, because the sky's turning is counted below as 4 minutes per degree. A
    // clamped day gives 0 or 180, which puts sunrise and sunset both at noon or 720 minutes either
    // side of it.
    const double hourAngle = std::acos(x) / degrees;
    // Taken at midday, clear of the small hours when clocks usually change, so one offset serves
    // the whole day.
    const double offset = calendar.secondsFromUtc(calendar.settingTime(date, 12, 0, 0)) / 60.0;
    // Each degree east brings noon 4 minutes forward in UTC. At longitude 103.82 with an offset of
    // 480 and eqtime 0, this is 720 - 415.28 + 480 = 784.72, about 13:05.
    const double noon = 720 - 4 * coordinate.longitude - eqtime + offset;
    // The values follow the field order of SunTimes, with noon last.
    return {noon - 4 * hourAngle, noon + 4 * hourAngle, noon};
}

SunTimes sunTimes(Date date)
{
    const Coordinate place = coordinate().value_or(guessCoordinate());
    const QString key = cacheKey(date, place);
    {
        // The lock ends with this block, so the calculation runs without it. Two threads may then
        // compute the same day, and the second insert merely replaces an equal value.
        QMutexLocker lock(&sunLock);
        const auto hit = sunCache().constFind(key);
        if (hit != sunCache().constEnd())
            return *hit;
    }
    const SunTimes computed = computeSunTimes(date, place);
    QMutexLocker lock(&sunLock);
    // There is no ageing: an insert that finds more than 64 entries empties the whole cache first.
    if (sunCache().size() > 64)
        sunCache().clear();
    sunCache().insert(key, computed);
    return computed;
}

double minuteOfDay(Date date)
{
    const DayCalendar::Components time = DayCalendar::current().components(date);
    // Seconds count as a fraction, so 14:30:30 gives 870.5.
    return time.hour * 60 + time.minute + time.second / 60.0;
}

Phase phase(double minute, const SunTimes& sun)
{
    // Each pair is the end of a phase, and the first limit above the minute wins, so a minute
    // equal to a limit belongs to the next phase. With sunrise 660, noon 780 and sunset 900,
    // Sunrise ends at 750 but Morning at 690, so minute 750 goes straight to Midday.
    const std::pair<double, int> limits[] = {
        {sun.sunrise - 60, 0}, {sun.sunrise + 15, 1}, {sun.sunrise + 90, 2}, {sun.noon - 90, 3},
        {sun.sunset - 110, 4}, {sun.sunset - 20, 5}, {sun.sunset + 40, 6}, {sun.sunset + 115, 7},
    };
    for (const auto& [limit, index] : limits) {
        if (minute < limit)
            return phaseNamed(index);
    }
    return phaseNamed(0);
}

int stripeIndex(Date date)
{
    const double minute = minuteOfDay(date);
    const Phase current = phase(minute, sunTimes(date));
    // Night lies at both ends of the day under one index, so the minute decides between the first
    // stripe and the last.
    if (current.name == QLatin1String("Night"))
        return minute > 720 ? 8 : 0;
    return std::max<qsizetype>(0, dayPhases().indexOf(current));
}

QList<Band> bands(Date date)
{
    const SunTimes sun = sunTimes(date);
    // Here each pair is the start of a phase, and the next entry ends it. Night therefore appears
    // twice, from 0 and again after Dusk.
    const std::pair<double, int> marks[] = {
        {0, 0},
        {sun.sunrise - 60, 1}, {sun.sunrise + 15, 2}, {sun.sunrise + 90, 3}, {sun.noon - 90, 4},
        {sun.sunset - 110, 5}, {sun.sunset - 20, 6}, {sun.sunset + 40, 7}, {sun.sunset + 115, 0},
    };
    QList<Band> result;
    const size_t count = std::size(marks);
    for (size_t i = 0; i < count; ++i) {
        // Marks outside the day are cut to its edges. With sunrise at 40, Dawn's mark is -20:
        // Night would end before it starts and is dropped, and Dawn begins at 0.
        const double start = std::max(0.0, marks[i].first);
        const double end = std::min(1440.0, i + 1 < count ? marks[i + 1].first : 1440.0);
        if (end > start)
            result.append({start, end, phaseNamed(marks[i].second)});
    }
    return result;
}

} // namespace Sky
