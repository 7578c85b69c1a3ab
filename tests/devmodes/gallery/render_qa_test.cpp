// "--render-qa" run as the program: the numbered pictures at their sizes, the final line and an
// exit status of 0 whatever becomes of the folder.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

struct Screen {
    QString name;
    QSize pixels; // empty: the view's own size, with the 20-point margin around it
};

// The 46 screens at two pixels a point, margins included.
std::vector<Screen> screens()
{
    std::vector<Screen> all{{"01-panel-today", {}}, {"02-panel-late", {}}};
    for (const char* day : {"03-day-0--3", "03-day-1--1", "03-day-2-1", "03-day-3-2", "03-day-4-6"})
        all.push_back({day, {}});
    // Pixels are (view + 2 * 20) * 2, so a width of 760 gives 1600 and 1272 gives 2624.
    all.push_back({"04-week-760", {1600, 1120}});
    all.push_back({"04-week-1272", {2624, 1634}});
    all.push_back({"05-month-760", {1600, 1040}});
    all.push_back({"06-year-760", {1600, 1040}});
    for (const char* phrase : {"empty", "add", "find", "move", "push", "cancel", "rename", "missing"})
        all.push_back({QStringLiteral("07-command-") + QLatin1String(phrase), {}});
    // The empty suffix yields the plain "08-detail" picture.
    for (const char* detail : {"", "-answer", "-delete", "-edit-repeating", "-delete-repeating",
                               "-edit-repeating-google"})
        all.push_back({QStringLiteral("08-detail") + QLatin1String(detail), {}});
    all.push_back({"09-more", {}});
    all.push_back({"10-away", {}});
    all.push_back({"10-away-empty", {}});
    for (const char* step : {"welcome-denied", "welcome-busy", "found", "find"})
        all.push_back({QStringLiteral("11-first-") + QLatin1String(step), {}});
    for (const char* page : {"calendars", "week", "alerts", "menubar", "keys", "about"})
        all.push_back({QStringLiteral("12-settings-") + QLatin1String(page), {1038, 1000}});
    all.push_back({"13-island-call", {}});
    all.push_back({"13-island-leave", {}});
    for (const auto& [family, pixels] : {std::pair{"small", QSize(420, 420)}, std::pair{"medium", QSize(808, 420)},
                                         std::pair{"large", QSize(808, 844)}}) {
        all.push_back({QStringLiteral("14-widget-") + QLatin1String(family), pixels});
        // A stale widget has the same size as the fresh one, so only the name differs.
        all.push_back({QStringLiteral("14-widget-") + QLatin1String(family) + QStringLiteral("-stale"), pixels});
    }
    return all;
}

struct RenderQA : testing::Test {
    QTemporaryDir dir;
};

TEST_F(RenderQA, TheScreensAtTheirSizesInANewRelativeFolder)
{
    // Guards the table itself, so that a row lost here is not mistaken for a fault in the program.
    ASSERT_EQ(screens().size(), 46u);
    // The relative path is resolved against the working directory given as second argument, and
    // none of its three levels exists yet. The printed line must name the absolute folder.
    const ProgramRun run = runProgram({"--render-qa", "qa/first/pass"}, dir.path());
    EXPECT_EQ(run.status, 0);
    const QString folder = QDir(dir.path()).absoluteFilePath(QStringLiteral("qa/first/pass"));
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("Rendered QA to ") + folder});
    QStringList expected;
    for (const Screen& screen : screens())
        expected.append(screen.name);
    // List equality depends on order, and the table is not alphabetical: "07-command-empty" comes
    // before "07-command-add". Comparing whole lists also catches surplus pictures.
    expected.sort();
    EXPECT_EQ(pngNames(folder), expected);
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name.toStdString());
        const QSize pixels = pngPixels(folder, screen.name);
        // Screens without a listed size are held only to the general checks below.
        if (!screen.pixels.isEmpty()) {
            EXPECT_EQ(pixels, screen.pixels);
        }
        // The margins alone take 2 * 20 points, or 80 pixels, so anything larger proves that the
        // view itself has some extent.
        EXPECT_GT(pixels.width(), 80);
        EXPECT_GT(pixels.height(), 80);
        EXPECT_EQ(pixels.width() % 2, 0) << "two pixels a point";
    }
}

// The run goes on to its last line, but having written nothing it fails and says where.
TEST_F(RenderQA, AFolderThatCannotBeMadeEndsTheRunAsAFailure)
{
    // A plain file stands where a parent folder is needed, so creating "file/qa" fails without
    // relying on permissions.
    QFile inTheWay(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    const QString folder = dir.filePath(QStringLiteral("file/qa"));
    const ProgramRun run = runProgram({"--render-qa", folder});
    // The status is what tells this run from a good one, since the closing line on standard output
    // has the same form in both.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("Rendered QA to ") + folder});
    // Looks for the message inside the error output, which may hold other lines as well.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("kelvoy: could not write into ") + folder + QLatin1Char('\n')))
        << run.errors.toStdString();
    EXPECT_FALSE(QDir(folder).exists());
}

} // namespace
