// The driver with a stopwatch of the test's making: it gives each step a length from a script and
// leaves the work undone, so the lines, the verdict and the step marks are all the driver's own.
#include "devmodes/stress/stress.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The step table, in order; "away" is both the trip's reading and its picture.
const QStringList stepTable{"rhythm",   "itinerary", "away",     "headline", "fold",    "freetime",
                            "intents",  "changes",   "titles",   "almanac",  "week1272", "week760",
                            "week420",  "week2560",  "week1",    "weekZoomed", "panel", "dayPage",
                            "month",    "year",      "widget",   "away",     "command", "firstRun"};

// One logged message. The category is kept so that the test can tell that the driver's marks use
// their own logging category.
struct Mark {
    QString category;
    QString text;
};

// Qt's message handler is a plain function and can't capture the fixture, so it finds the current
// test's list through this pointer. It is null between tests.
QList<Mark>* marks = nullptr;

// Takes the place of Qt's default output: with a list set, the message is stored and not printed.
// Without one it is dropped.
void keepMark(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (marks)
        marks->append({QString::fromLatin1(context.category), text});
}

// Runs the driver in this process with its clock and its printing replaced. The lengths script has
// to be filled before run; afterwards lines holds what was printed and logged holds the step
// marks.
struct StressRun : testing::Test {
    QTemporaryDir dir;
    QStringList lines;
    QList<Mark> logged;
    QList<qint64> lengths; // by call; 0 once the script runs out
    qsizetype calls = 0;

    void SetUp() override
    {
        // Set before the handler is installed, so that the first message already has a list to go
        // to.
        marks = &logged;
        qInstallMessageHandler(keepMark);
    }
    void TearDown() override
    {
        // Removed before the pointer is cleared and before the fixture's list is destroyed, so no
        // later message can reach a list that is gone.
        qInstallMessageHandler(nullptr);
        marks = nullptr;
    }

    bool run(const std::optional<QString>& only)
    {
        Stress::Seams seams;
        // Answers with the next scripted length and never calls the work it is given. The counter
        // runs on across scenarios, so one script covers a whole run.
        seams.stopwatch = [this](const Stress::Work&) { return calls < lengths.size() ? lengths.at(calls++) : 0; };
        seams.print = [this](const QString& line) { lines.append(line); };
        return Stress::run(dir.filePath(QStringLiteral("out")), only, seams);
    }

    static QString resultLine(const QStringList& entries)
    {
        return QStringLiteral("  ok  ") + entries.join(QStringLiteral(" \u00B7 ")) + QStringLiteral(" ms");
    }
};

TEST_F(StressRun, OneScenarioPrintsItsHeaderResultAndDone)
{
    // In table order this gives rhythm 0, itinerary 3 and away 2500; the other steps get 0.
    lengths = {0, 3, 2500};
    EXPECT_TRUE(run(QStringLiteral("crowded")));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("\u25B6\uFE0E crowded: 70 events, now "))) << lines.at(0).toStdString();
    // Holds only when the tests run with Europe/Berlin as their zone, even though the scenario
    // itself would fit any zone.
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral(", zone Europe/Berlin"))) << lines.at(0).toStdString();
    QStringList entries;
    for (int i = 0; i < stepTable.size(); ++i)
        entries.append(stepTable.at(i) + QLatin1Char(' ') + QString::number(i < 3 ? lengths.at(i) : 0));
    EXPECT_EQ(lines.at(1), resultLine(entries)) << "2500 ms is not slow";
    EXPECT_EQ(lines.at(2), QStringLiteral("stress done"));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).exists());
}

TEST_F(StressRun, EveryStepIsMarkedBeforeItsWorkAndNeverOnStandardOutput)
{
    run(QStringLiteral("empty"));
    // Even the scenario without events goes through all 24 steps. An extra message of any category
    // would break this count.
    ASSERT_EQ(logged.size(), stepTable.size());
    for (int i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(logged.at(i).category, QStringLiteral("com.kelvoy.stress.step"));
        EXPECT_EQ(logged.at(i).text, QStringLiteral("STEP empty/") + stepTable.at(i));
    }
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("STEP"))) << line.toStdString();
}

// The limit is 2500 ms and is still allowed itself: 2500 passes and 2501 is listed. The result
// line is printed either way, so the slow list adds a fourth line.
TEST_F(StressRun, AStepOverTheLimitIsListedAndFailsTheRun)
{
    lengths = {2500, 2501};
    EXPECT_FALSE(run(QStringLiteral("empty")));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("  ok  rhythm 2500 \u00B7 itinerary 2501 \u00B7 away 0 \u00B7 ")));
    // The whole list arrives as one printed string with line breaks inside it, so it counts as one
    // line here.
    EXPECT_EQ(lines.at(2), QStringLiteral("SLOW:\n  empty/itinerary 2501 ms"));
    EXPECT_EQ(lines.at(3), QStringLiteral("stress done"));
}

TEST_F(StressRun, SlowStepsOfSeveralScenariosAreListedInTheOrderTheyRan)
{
    const qsizetype perScenario = stepTable.size();
    // Makes the script long enough for all 16 scenarios, 384 entries, so that single ones can be
    // set by position.
    lengths.fill(0, perScenario * 16);
    lengths[2] = 9000; // empty/away, the reading
    // Huge is the seventh scenario, so six full tables come before it: 24 * 6 + 20 = 164. Looking
    // a step up by name finds the first of that name, which for "away" would be the reading and
    // not the picture.
    lengths[perScenario * 6 + stepTable.indexOf(QStringLiteral("widget"))] = 4000;
    EXPECT_FALSE(run(std::nullopt));
    ASSERT_EQ(lines.size(), 16 * 2 + 2);
    // Two lines for each scenario fill positions 0 to 31, so the slow list comes at 32, after all
    // the results.
    EXPECT_EQ(lines.at(32), QStringLiteral("SLOW:\n  empty/away 9000 ms\n  huge/widget 4000 ms"));
    EXPECT_EQ(lines.last(), QStringLiteral("stress done"));
}

TEST_F(StressRun, AnUnknownNameRunsNothing)
{
    // Differs from "crowded" by its capital alone, so names are matched with case. Nothing ran,
    // and that counts as passed.
    EXPECT_TRUE(run(QStringLiteral("Crowded")));
    EXPECT_EQ(lines, QStringList{QStringLiteral("stress done")});
    EXPECT_TRUE(logged.isEmpty());
}

} // namespace
