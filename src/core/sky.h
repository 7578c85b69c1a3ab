#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "base/system_zone.h"
#include "core/rgb.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

struct Palette;

// The light of the day: sunrise, sunset and solar noon at the user's place (or one guessed
// from the time zone) by the NOAA solar position equations, the phase of the sky for a minute
// of the day, and the day's sky bands. Safe from any thread.
namespace Sky {

struct Coordinate {
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
    bool operator==(const Coordinate&) const = default;
};

// Minutes after local midnight; beyond 0…1440 in extreme places.
struct SunTimes {
    double sunrise = 0;
    double sunset = 0;
    double noon = 0;
    bool operator==(const SunTimes&) const = default;
};

struct Phase {
    QString name;
    double r = 0; // sRGB channels on the 0…255 scale
    double g = 0;
    double b = 0;
    bool wantsInk = false; // light enough that dark text reads better on it

    // The phase's own colour, opaque.
    [[nodiscard]] Rgb color() const { return {r / 255, g / 255, b / 255, 1}; }
    // The colour for text: lightened toward white at night, darkened by day when it wants ink.
    [[nodiscard]] Rgb accent(bool night) const;
    [[nodiscard]] Rgb accent(const Palette& palette) const;
    bool operator==(const Phase&) const = default;
};

struct Band {
    double start = 0; // minutes 0…1440
    double end = 0;
    Phase phase;
    bool operator==(const Band&) const = default;
};

// The user's last known place, written from location fixes; none until the first.
std::optional<Coordinate> coordinate();
void setCoordinate(const std::optional<Coordinate>& coordinate);

// Night, Dawn, Sunrise, Morning, Midday, Golden hour, Sunset, Dusk.
const QList<Phase>& dayPhases();

// The sun times of the date's day at `coordinate()`, else at the zone's guessed place;
// remembered for up to 64 days and places.
SunTimes sunTimes(Date date);
SunTimes computeSunTimes(Date date, Coordinate coordinate, const DayCalendar& calendar = DayCalendar::current());
// A known city of the zone, else latitude 40 on the zone's meridian.
Coordinate guessCoordinate(const QTimeZone& zone = SystemZone::current(), Date now = Date::now());

double minuteOfDay(Date date);
Phase phase(double minute, const SunTimes& sun);
// The logo's stripe 0…8: the phase's index, with night after noon counted as 8.
int stripeIndex(Date date);
// The day's sky bands in order, covering 0…1440 with no empty band.
QList<Band> bands(Date date);

} // namespace Sky
