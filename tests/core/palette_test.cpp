/*
 * Checks the inks of the calendar shapes, the limits of Ink::oklch, the choice between the day and
 * night palettes, and the lens that locks one shape at a time. PaletteTest fixes a coordinate and
 * a day, so the sun times do not depend on where or when the tests run. The coordinate and the
 * system-dark callback are static state, which TearDown resets for the tests that follow.
 */
#include "core/palette.h"

#include "core/calendar_shape.h"
#include "core/lens.h"
#include "core/sky.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

namespace {

int byte(double channel)
{
    // Rounds to the nearest step: 0.54 * 255 is 137.7 and gives 138, where a plain cast would give
    // 137.
    return int(std::lround(channel * 255));
}

void expectNear(const Rgb& colour, int red, int green, int blue, const char* what)
{
    EXPECT_NEAR(byte(colour.red), red, 2) << what;
    EXPECT_NEAR(byte(colour.green), green, 2) << what;
    EXPECT_NEAR(byte(colour.blue), blue, 2) << what;
}

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override { Sky::setCoordinate(Sky::Coordinate{52.52, 13.4}); }
    void TearDown() override
    {
        Sky::setCoordinate(std::nullopt);
        Palette::setSystemIsDark({});
    }
    // Date counts in seconds, so minute 720 is 43,200 seconds after day. This matches the clock
    // because Berlin does not change its clocks on 20 March 2024.
    Date at(double minute) const { return day + minute * 60; }

    QTemporaryDir dir;
    // Must stay below dir, whose path it needs while it is being built.
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    Date day = DayCalendar(QTimeZone("Europe/Berlin")).date(2024, 3, 20);
};

} // namespace

TEST(Ink, CalendarColours)
{
    expectNear(CalendarShape(CalendarShape::square).color(false), 138, 63, 12, "square");
    expectNear(CalendarShape(CalendarShape::triangle).color(false), 126, 58, 118, "triangle");
    expectNear(CalendarShape(CalendarShape::diamond).color(false), 142, 54, 72, "diamond");
    expectNear(CalendarShape(CalendarShape::ring).color(false), 0, 98, 143, "ring");
    expectNear(CalendarShape(CalendarShape::bar).color(false), 93, 71, 149, "bar");
    expectNear(CalendarShape(CalendarShape::dot).color(false), 41, 86, 155, "dot");
    EXPECT_EQ(CalendarShape(CalendarShape::cross).color(true), CalendarShape(CalendarShape::dot).color(true));
    EXPECT_EQ(CalendarShape(CalendarShape::hollowSquare).color(false), Ink::quiet);
    EXPECT_EQ(CalendarShape(CalendarShape::hollowSquare).color(true), Ink::nightQuiet);
    EXPECT_EQ(CalendarShape(CalendarShape::plain).color(true), Ink::nightInk);
    const Rgb night = CalendarShape(CalendarShape::square).color(true);
    // The three channels add up to 3 at most, so the night form must pass half of that; the day
    // form is about 0.84.
    EXPECT_GT(night.red + night.green + night.blue, 1.5) << "lighter at night";
}

TEST(Ink, GreyLeansTowardTheInkAndChannelsClamp)
{
    // With zero chroma the channels would be equal, so the extra blue comes from the fourth
    // argument alone.
    const Rgb grey = Ink::oklch(0.6, 0, 0, 0.08);
    EXPECT_GT(grey.blue, grey.red);
    EXPECT_GT(grey.blue, grey.green);
    // Lightness 1.2 lies past white: cubed it is 1.728 in linear light, which has to be cut to 1.
    const Rgb white = Ink::oklch(1.2, 0, 0, 0);
    EXPECT_NEAR(white.red, 1, 1e-9);
    EXPECT_NEAR(white.blue, 1, 1e-9);
    EXPECT_EQ(Ink::oklch(0, 0, 0, 0), (Rgb{0, 0, 0, 1}));
}

TEST_F(PaletteTest, SunsetLookTurnsAroundSunriseAndSunset)
{
    const Sky::SunTimes sun = Sky::sunTimes(day);
    // Night starts 40 minutes after sunset. ceil finds the first whole minute that is not before
    // the switch: were sunset at 1098.4, minute 1139 would be night and 1138 still day.
    const double evening = std::ceil(sun.sunset + 40);
    EXPECT_FALSE(Palette::at(at(evening - 1), defaults).isNight);
    EXPECT_TRUE(Palette::at(at(evening), defaults).isNight);
    // Day returns 30 minutes before sunrise, rounded up in the same way.
    const double morning = std::ceil(sun.sunrise - 30);
    EXPECT_TRUE(Palette::at(at(morning - 1), defaults).isNight);
    EXPECT_FALSE(Palette::at(at(morning), defaults).isNight);
    // A text that names no known look falls back to the sunset look.
    defaults.setValue(QStringLiteral("nightLook"), QStringLiteral("anything"));
    EXPECT_TRUE(Palette::at(at(evening), defaults).isNight);
}

TEST_F(PaletteTest, NeverAndSystemLooks)
{
    defaults.setValue(QStringLiteral("nightLook"), QStringLiteral("never"));
    EXPECT_EQ(Palette::at(at(0), defaults), Palette::day);
    defaults.setValue(QStringLiteral("nightLook"), QStringLiteral("system"));
    // Midnight is night by the sun, but with no callback set the system look stays with day.
    EXPECT_EQ(Palette::at(at(0), defaults), Palette::day);
    Palette::setSystemIsDark([] { return true; });
    // Noon is day by the sun, so night can come just from the callback.
    EXPECT_EQ(Palette::at(at(720), defaults), Palette::night);
    EXPECT_EQ(Palette::night.hair, (Rgb{1, 1, 1, 0.12}));
    EXPECT_EQ(Palette::day.hair, Ink::ink.withAlpha(0.10));
}

TEST(Lens, TogglesOnAndOff)
{
    Lens lens;
    QSignalSpy changes(&lens, &Lens::lockedChanged);
    lens.toggle(CalendarShape::square, {"Work"});
    EXPECT_EQ(lens.locked(), CalendarShape(CalendarShape::square));
    EXPECT_EQ(lens.lockedNames(), QStringList{"Work"});
    lens.toggle(CalendarShape::ring, {"Home", "Kids"});
    EXPECT_EQ(lens.locked(), CalendarShape(CalendarShape::ring));
    EXPECT_EQ(lens.lockedNames(), (QStringList{"Home", "Kids"}));
    // Toggling the locked shape again releases it, whatever names come along.
    lens.toggle(CalendarShape::ring, {"ignored"});
    EXPECT_FALSE(lens.locked().has_value());
    EXPECT_TRUE(lens.lockedNames().isEmpty());
    // Locking, switching and releasing signal once each; the switch does not count as a release
    // and a new lock.
    EXPECT_EQ(changes.count(), 3);
}
