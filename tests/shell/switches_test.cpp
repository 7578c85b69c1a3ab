/*
 * Turns command lines into start modes and checks the result. A line is written as one string,
 * routeOf splits it at spaces behind a program path, and Switches::route answers with a mode plus
 * the details that go with it, such as a value, a size or a number of seconds. The tests read
 * nothing but that result, so they pin down which switch wins and what a missing or malformed
 * argument falls back to. The last two check what follows from a launch: whether a mode counts as
 * a developer mode, and which activation policy applies.
 */
#include "shell/activation_policy.h"
#include "shell/switches.h"

#include <gtest/gtest.h>

namespace {

using Switches::Mode;

Switches::Route routeOf(const QString& line)
{
    QStringList arguments{QStringLiteral("/usr/bin/kelvoy")};
    // Splitting an empty string would give one empty argument, so the empty line is kept as a bare
    // program path.
    if (!line.isEmpty())
        arguments += line.split(QLatin1Char(' '));
    return Switches::route(arguments);
}

struct Case {
    const char* arguments;
    Mode mode;
    const char* value;
};

// Rank in the route's table decides, not place on the line: "--alerts-check --render out" is
// render. A value switch needs something after it, otherwise the scan moves on to lower rows. When
// a switch is repeated, its first value counts, so "--render A --render B" gives A.
TEST(Switches, DispatchTakesTheFirstRowThatApplies)
{
    const Case cases[] = {
        {"", Mode::normal, ""},
        {"--render", Mode::normal, ""},                              // a value switch given last
        {"--render A --render B", Mode::render, "A"},
        {"--alerts-check --render out", Mode::render, "out"},       // row 1 before row 14
        {"--changes-check --alerts-check", Mode::changesCheck, ""},
        {"--render --shoot", Mode::render, "--shoot"},               // a value may look like a switch
        {"--film-slide f", Mode::filmSlide, "f"},
        {"--render-slide f", Mode::renderSlide, "f"},
        {"--render-live f", Mode::renderLive, "f"},
        {"--render-assistant f", Mode::renderAssistant, "f"},
        {"--render-views f", Mode::renderViews, "f"},
        {"--render-next f", Mode::renderNext, "f"},
        {"--render-alerts f", Mode::renderAlerts, "f"},
        {"--render-site f", Mode::renderSite, "f"},
        {"--render-qa f", Mode::renderQA, "f"},
        {"--ax-host --phrase-check", Mode::axHost, "--phrase-check"},
        {"--phrase-check --ax-host", Mode::phraseCheck, ""},        // ax-host last: scan goes on
        {"--layout-check", Mode::layoutCheck, ""},
        {"--weeks-check", Mode::weeksCheck, ""},
        {"--swipe-check --series-check", Mode::seriesCheck, ""},     // row 18 before row 19
        {"--swipe-check", Mode::swipeCheck, ""},
        {"--links list.txt --shoot out", Mode::links, "list.txt"},
        {"--links", Mode::normal, ""},
        {"--shoot out", Mode::shoot, "out"},
        {"--background", Mode::normal, ""},
        {"--render=out", Mode::normal, ""},                          // an equals sign matches nothing
        {"--RENDER out", Mode::normal, ""},
    };
    for (const Case& c : cases) {
        const auto route = routeOf(QString::fromLatin1(c.arguments));
        EXPECT_EQ(route.mode, c.mode) << c.arguments;
        EXPECT_EQ(route.value, QString::fromLatin1(c.value)) << c.arguments;
    }
}

// The value of --only may stand before or after --stress. As the last word it has no value and
// counts as not given.
TEST(Switches, StressReadsOnlyFromTheWholeList)
{
    EXPECT_EQ(routeOf(QStringLiteral("--stress out --only")).only, std::nullopt);
    EXPECT_EQ(routeOf(QStringLiteral("--only week --stress out")).only, QStringLiteral("week"));
    EXPECT_EQ(routeOf(QStringLiteral("--stress out")).only, std::nullopt);
}

// The word counts after the switch, not before it, and its case matters.
TEST(Switches, SeriesCheckTakesIcloudOnlyWrittenExactly)
{
    EXPECT_FALSE(routeOf(QStringLiteral("--series-check")).icloud);
    EXPECT_TRUE(routeOf(QStringLiteral("--series-check icloud")).icloud);
    EXPECT_FALSE(routeOf(QStringLiteral("--series-check iCloud")).icloud);
    EXPECT_FALSE(routeOf(QStringLiteral("icloud --series-check")).icloud);
}

TEST(Switches, AxHostSecondsDefaultToTwenty)
{
    EXPECT_EQ(routeOf(QStringLiteral("--ax-host 7.5")).seconds, 7.5);
    EXPECT_EQ(routeOf(QStringLiteral("--ax-host soon")).seconds, 20);
    // The whole text must be a number: "12s" gives the default, not 12.
    EXPECT_EQ(routeOf(QStringLiteral("--ax-host 12s")).seconds, 20);
    // Finite numbers pass through without a range check, negative or huge.
    EXPECT_EQ(routeOf(QStringLiteral("--ax-host -3")).seconds, -3);
    // Qt parses "inf" and "nan" as doubles, so a successful parse is not enough; the number must
    // also be finite.
    EXPECT_EQ(routeOf(QStringLiteral("--ax-host inf")).seconds, 20);
    EXPECT_EQ(routeOf(QStringLiteral("--ax-host nan")).seconds, 20);
    EXPECT_EQ(routeOf(QStringLiteral("--ax-host 1e9")).seconds, 1e9);
}

TEST(Switches, ShootSizeNeedsExactlyTwoNumbers)
{
    struct SizeCase {
        const char* written;
        std::optional<QSizeF> size;
    };
    // The text is cut at each lower-case x and parts that are no number drop out before counting,
    // so "1240xabcx800" still leaves two. "1240x 800" is already cut at the space by routeOf,
    // which leaves the size as "1240x" with one number.
    const SizeCase cases[] = {
        {"1240x800", QSizeF(1240, 800)},
        {"1240xabcx800", QSizeF(1240, 800)},
        {"x1240xx800x", QSizeF(1240, 800)},
        {"620.5x400", QSizeF(620.5, 400)},
        {"1240X800", std::nullopt},
        {"1240x", std::nullopt},
        {"1x2x3", std::nullopt},
        {"1240x 800", std::nullopt},
        // A size the week window can take: finite and above zero on both sides.
        {"infx800", std::nullopt},
        {"1240xnan", std::nullopt},
        {"0x800", std::nullopt},
        {"1240x-800", std::nullopt},
        {"1e400x800", std::nullopt},
    };
    for (const SizeCase& c : cases) {
        const auto route = routeOf(QStringLiteral("--shoot out --size ") + QString::fromLatin1(c.written));
        // A malformed size does not cancel the screenshot; the mode stays and the size is empty.
        EXPECT_EQ(route.mode, Mode::shoot);
        EXPECT_EQ(route.size, c.size) << c.written;
    }
    EXPECT_EQ(routeOf(QStringLiteral("--size 1240x800 --shoot out")).size, QSizeF(1240, 800));
    EXPECT_EQ(routeOf(QStringLiteral("--shoot out --size")).size, std::nullopt);
    // A size alone selects no mode.
    EXPECT_EQ(routeOf(QStringLiteral("--size 1240x800")).mode, Mode::normal);
}

TEST(Switches, OnlyTheNormalStartAndScreenshotsAreNotDeveloperModes)
{
    EXPECT_FALSE(Switches::isDeveloperMode(Mode::normal));
    EXPECT_FALSE(Switches::isDeveloperMode(Mode::shoot));
    EXPECT_TRUE(Switches::isDeveloperMode(Mode::links));
    EXPECT_TRUE(Switches::isDeveloperMode(Mode::render));
}

// The first argument is screenshot mode, the second the Dock icon setting. Screenshot mode wins
// over a setting that asks for the icon.
TEST(Switches, TheDockIconSettingDecidesThePolicyOutsideScreenshotMode)
{
    EXPECT_EQ(Activation::forLaunch(false, true), ActivationPolicy::regular);
    EXPECT_EQ(Activation::forLaunch(false, false), ActivationPolicy::accessory);
    EXPECT_EQ(Activation::forLaunch(true, true), ActivationPolicy::accessory);
}

} // namespace
