// "--stress" run as the program: its lines on standard output, the step marks elsewhere, the
// pictures it keeps, and the whole run over every scenario as a crash test.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Starts the program with "--stress" and judges it from outside, by its exit status, its output
// lines and the PNG files in the folder it was given. The expected file names are the scenario's
// name joined to the suffixes listed here, and the folder must hold exactly those. Each test has
// its own temporary folder, so pictures from one run can't count for another.
struct Picture {
    const char* suffix;
    QSize pixels; // empty: the view's own size
};

// The kept pictures of a scenario, at one pixel a point.
const std::vector<Picture> kept{
    {"-week-1272", {1272, 777}}, {"-panel", {}}, {"-month", {1272, 737}}, {"-widget-large", {364, 382}}};
// Kept apart because a scenario without a trip must not have this picture.
const Picture trip{"-away", {}};

QStringList written(const QString& scenario, const std::vector<Picture>& pictures)
{
    QStringList names;
    for (const Picture& picture : pictures)
        names.append(scenario + QLatin1String(picture.suffix));
    // The folder's listing is compared as a whole list, so the names are sorted and the table can
    // keep its own order.
    names.sort();
    return names;
}

void expectPictures(const QString& folder, const QString& scenario, const std::vector<Picture>& pictures)
{
    // Equality also catches a picture too many, not just a missing one.
    EXPECT_EQ(pngNames(folder), written(scenario, pictures));
    for (const Picture& picture : pictures) {
        const QString name = scenario + QLatin1String(picture.suffix);
        SCOPED_TRACE(name.toStdString());
        // A default QSize counts as empty, which skips the size check for views whose size follows
        // their content.
        if (!picture.pixels.isEmpty()) {
            EXPECT_EQ(pngPixels(folder, name), picture.pixels);
        }
    }
}

struct StressMode : testing::Test {
    QTemporaryDir dir;
};

TEST_F(StressMode, AScenarioWithoutEventsKeepsItsFourPicturesInARelativeFolder)
{
    // The path is relative and none of its three folders exists yet, so the program has to resolve
    // it against the given working folder and make them all.
    const ProgramRun run = runProgram({"--stress", "made/on/demand", "--only", "empty"}, dir.path());
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 3);
    EXPECT_TRUE(run.lines.at(0).startsWith(QStringLiteral("\u25B6\uFE0E empty: 0 events, now ")));
    EXPECT_TRUE(run.lines.at(1).startsWith(QStringLiteral("  ok  rhythm ")));
    EXPECT_EQ(run.lines.at(2), QStringLiteral("stress done"));
    // The step marks belong to the error output, leaving standard output with just the three lines
    // above.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("STEP empty/rhythm"))) << run.errors.toStdString();
    const QString folder = dir.filePath(QStringLiteral("made/on/demand"));
    expectPictures(folder, QStringLiteral("empty"), kept);
    // The panel's width is fixed while its height isn't, so only the width is checked.
    EXPECT_EQ(pngPixels(folder, QStringLiteral("empty-panel")).width(), 360);
}

TEST_F(StressMode, ATripAddsItsReviewUnderTheProcessZone)
{
    const ProgramRun run = runProgram({"--stress", dir.path(), "--only", "trips"}, QString(), "America/Los_Angeles");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 3);
    EXPECT_TRUE(run.lines.at(0).endsWith(QStringLiteral(", zone America/Los_Angeles"))) << run.lines.at(0).toStdString();
    // Takes a copy, since the shared list is constant and the trip's picture applies to this
    // scenario alone.
    std::vector<Picture> withTrip = kept;
    withTrip.push_back(trip);
    expectPictures(dir.path(), QStringLiteral("trips"), withTrip);
}

TEST_F(StressMode, AnUnknownScenarioRunsNothingAndEndsWell)
{
    const ProgramRun run = runProgram({"--stress", dir.path(), "--only", "nothing-of-that-name"});
    // A name that matches nothing isn't an error: the run ends with status 0 and leaves no
    // pictures.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("stress done")});
    EXPECT_TRUE(pngNames(dir.path()).isEmpty());
}

// Every hostile scenario through every step, whatever the verdict: a crash or a hang fails it.
TEST_F(StressMode, TheWholeRunReportsEveryScenario)
{
    const ProgramRun run = runProgram({"--stress", dir.path()}, QString(), QString(), 300000);
    // Both verdicts are accepted, so the test doesn't depend on the speed of the machine.
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status;
    EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^\u25B6\uFE0E "))).size(), 16);
    // One result line for each header: a scenario that begins but doesn't finish would leave the
    // two counts unequal.
    EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^  ok  .* ms$"))).size(), 16);
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_EQ(run.lines.last(), QStringLiteral("stress done"));
}

} // namespace
