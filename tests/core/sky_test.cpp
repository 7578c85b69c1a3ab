/*
 * Checks solar arithmetic against almanac values, then everything derived from it: phase names,
 * bands that fill a day, stripe indexes, guessed places and accent colours. Times are minutes
 * after local midnight, held as doubles. computeSunTimes is given its place and calendar outright,
 * while sunTimes, bands and stripeIndex take only a date and depend on the coordinate set
 * beforehand.
 */
#include "core/sky.h"

#include "core/palette.h"

#include <gtest/gtest.h>

namespace {

DayCalendar zoned(const char* zone)
{
    return DayCalendar(QTimeZone(zone));
}

class SkyTest : public ::testing::Test {
protected:
    // The coordinate is static state that outlives a test. Left set, it would keep the
    // guessed-place fallback in GuessedPlaces from being reached.
    void TearDown() override { Sky::setCoordinate(std::nullopt); }
};

} // namespace

TEST_F(SkyTest, SunTimesAtSeveralLatitudes)
{
    struct Case {
        const char* name;
        const char* zone;
        Sky::Coordinate place;
        int month, day;
        double sunrise, sunset; // minutes after local midnight, from published almanacs
    };
    const QList<Case> cases{
        {"Berlin midsummer", "Europe/Berlin", {52.52, 13.4}, 6, 21, 4 * 60 + 43, 21 * 60 + 33},
        {"Berlin midwinter", "Europe/Berlin", {52.52, 13.4}, 12, 21, 8 * 60 + 15, 15 * 60 + 54},
        {"Singapore", "Asia/Singapore", {1.35, 103.82}, 3, 20, 7 * 60 + 9, 19 * 60 + 16},
        {"Sydney", "Australia/Sydney", {-33.87, 151.21}, 12, 21, 5 * 60 + 41, 20 * 60 + 5},
        {"New York", "America/New_York", {40.71, -74.01}, 9, 22, 6 * 60 + 45, 18 * 60 + 54},
    };
    for (const Case& c : cases) {
        const DayCalendar calendar = zoned(c.zone);
        const Sky::SunTimes sun = Sky::computeSunTimes(calendar.date(2024, c.month, c.day, 9), c.place, calendar);
        EXPECT_NEAR(sun.sunrise, c.sunrise, 4) << c.name;
        EXPECT_NEAR(sun.sunset, c.sunset, 4) << c.name;
        // Noon is the exact midpoint of the two, so this tolerance covers only rounding, unlike
        // the four minutes allowed against the almanac.
        EXPECT_NEAR(sun.noon, (sun.sunrise + sun.sunset) / 2, 1e-9) << c.name;
    }
}

TEST_F(SkyTest, PolarDayAndNight)
{
    const DayCalendar oslo = zoned("Europe/Oslo");
    const Sky::Coordinate tromso{69.65, 18.96};
    const Sky::SunTimes summer = Sky::computeSunTimes(oslo.date(2024, 6, 21, 12), tromso, oslo);
    // Where the sun does not set, the day is stretched to 720 minutes either side of solar noon.
    // In polar night both ends collapse onto noon, giving a day of length zero.
    EXPECT_DOUBLE_EQ(summer.sunrise, summer.noon - 720);
    EXPECT_DOUBLE_EQ(summer.sunset, summer.noon + 720);
    const Sky::SunTimes winter = Sky::computeSunTimes(oslo.date(2024, 12, 21, 12), tromso, oslo);
    EXPECT_DOUBLE_EQ(winter.sunrise, winter.noon);
    EXPECT_DOUBLE_EQ(winter.sunset, winter.noon);
}

TEST_F(SkyTest, PolarDayBandsStartAtMidnight)
{
    Sky::setCoordinate(Sky::Coordinate{78.22, 15.65}); // Longyearbyen, in the pinned Berlin zone
    const QList<Sky::Band> bands = Sky::bands(zoned("Europe/Berlin").date(2024, 6, 21, 12));
    ASSERT_FALSE(bands.isEmpty());
    // Solar noon here is near 12:59 summer time, so noon - 720 lies about an hour after midnight.
    // The first band must still begin at 0, and as daylight.
    EXPECT_EQ(bands.first().start, 0);
    EXPECT_NE(bands.first().phase.name, QStringLiteral("Night"));
    EXPECT_EQ(bands.last().end, 1440);
    for (qsizetype i = 1; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].start, bands[i - 1].end);
        EXPECT_GT(bands[i].end, bands[i].start);
    }
}

TEST_F(SkyTest, OrdinaryDayBandsInOrder)
{
    Sky::setCoordinate(Sky::Coordinate{52.52, 13.4});
    const Date day = zoned("Europe/Berlin").date(2024, 3, 20, 12);
    const Sky::SunTimes sun = Sky::sunTimes(day);
    const QList<Sky::Band> bands = Sky::bands(day);
    QStringList names;
    for (const Sky::Band& band : bands)
        names.append(band.phase.name);
    EXPECT_EQ(names, (QStringList{"Night", "Dawn", "Sunrise", "Morning", "Midday", "Golden hour", "Sunset", "Dusk", "Night"}));
    // Night occurs at both ends of the list, so bands are picked by index: 1 is Dawn, 8 the
    // evening Night.
    EXPECT_DOUBLE_EQ(bands[1].start, sun.sunrise - 60);
    EXPECT_DOUBLE_EQ(bands[8].start, sun.sunset + 115);
}

TEST_F(SkyTest, GuessedPlaces)
{
    const Date now = zoned("Europe/Berlin").date(2024, 1, 10, 12);
    EXPECT_EQ(Sky::guessCoordinate(QTimeZone("Europe/London"), now), (Sky::Coordinate{51.51, -0.13}));
    // An offset without a known city becomes a longitude at 15 degrees an hour, with latitude 40:
    // 5.5 h gives 82.5. São Paulo, at -3 h, gives -45 and keeps the northern latitude.
    EXPECT_EQ(Sky::guessCoordinate(QTimeZone(5 * 3600 + 1800), now), (Sky::Coordinate{40, 82.5}));
    EXPECT_EQ(Sky::guessCoordinate(QTimeZone("America/Sao_Paulo"), now), (Sky::Coordinate{40, -45}));
    // With no fix the pinned zone's city stands in.
    EXPECT_EQ(Sky::sunTimes(now), Sky::computeSunTimes(now, {52.52, 13.4}));
}

TEST_F(SkyTest, PhasesAndStripes)
{
    // The order is sunrise, sunset, noon: 6:00, 18:00 and 12:00. A phase includes its first
    // minute, so Dawn starts at 360 - 60 = 300 and Sunrise at 360 + 15 = 375.
    const Sky::SunTimes sun{360, 1080, 720};
    const QList<std::pair<double, QString>> cases{
        {299.9, "Night"}, {300, "Dawn"}, {374.9, "Dawn"}, {375, "Sunrise"}, {450, "Morning"},
        {630, "Midday"}, {970, "Golden hour"}, {1060, "Sunset"}, {1120, "Dusk"}, {1195, "Night"}};
    for (const auto& [minute, name] : cases)
        EXPECT_EQ(Sky::phase(minute, sun).name, name) << minute;
    EXPECT_EQ(Sky::phase(450, sun), Sky::dayPhases().at(3));

    Sky::setCoordinate(Sky::Coordinate{52.52, 13.4});
    const DayCalendar berlin = zoned("Europe/Berlin");
    // Both ends of the day are called Night, yet 23:00 gives stripe 8 and 03:00 stripe 0.
    EXPECT_EQ(Sky::stripeIndex(berlin.date(2024, 3, 20, 23)), 8);
    EXPECT_EQ(Sky::stripeIndex(berlin.date(2024, 3, 20, 3)), 0);
    EXPECT_EQ(Sky::stripeIndex(berlin.date(2024, 3, 20, 12)), 4);
    EXPECT_DOUBLE_EQ(Sky::minuteOfDay(berlin.date(2024, 3, 20, 13, 7, 30)), 787.5);
}

TEST_F(SkyTest, Accents)
{
    const Sky::Phase morning = Sky::dayPhases().at(3);
    // By day the base colour (236, 150, 0) is darkened per channel. By night each channel moves
    // 42% of its way to 255, so red gains 19 * 0.42 and blue rises from 0.
    EXPECT_EQ(morning.accent(Palette::day), (Rgb{236 * 0.78 / 255, 150 * 0.72 / 255, 0, 1}));
    const Rgb night = morning.accent(Palette::night);
    EXPECT_DOUBLE_EQ(night.red, (236 + 19 * 0.42) / 255);
    EXPECT_DOUBLE_EQ(night.blue, 255 * 0.42 / 255);
    const Sky::Phase midday = Sky::dayPhases().at(4);
    EXPECT_EQ(midday.accent(false), (Rgb{30 / 255.0, 123 / 255.0, 1, 1}));
}
