// The picture switches run as the program: each writes exactly its files into a new folder and
// prints its lines, and a second run writes the same bytes.
#include "base/folders.h"
#include "core/cal_event.h"
#include "support/events_cache.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Hashes the file's raw bytes rather than its decoded pixels, so a change in the PNG's metadata
// counts as a difference too. A file that can't be opened fails the test here but doesn't stop it.
// Two missing files would then hash alike, which is harmless because both have already been
// reported.
QByteArray digest(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name + QStringLiteral(".png")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Gives each test a temporary folder of its own, deleted with the fixture. `out` only builds a
// path below it and creates nothing, so the program under test has to make the folder itself.
struct PictureModes : testing::Test {
    QTemporaryDir dir;
    QString out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// These names serve twice in the render test: as part of the expected file list and as the set
// that must measure 1280 by 240 pixels. The no-notch islands are expected as files, but their size
// is not checked.
const QStringList islandNames{"island-call", "island-leave", "island-aside-half", "island-aside-call",
                              "island-aside-call-lit", "island-aside-leave", "island-aside-reminder"};

TEST_F(PictureModes, RenderWritesTheSampleSurfaces)
{
    // Neither `nested` nor `first` exists yet, so the run must create the whole path and not just
    // its last folder.
    const QString first = out("nested/first");
    const ProgramRun once = runProgram({"--render", first});
    EXPECT_EQ(once.status, 0);
    // An assertion rather than an expectation, since `last()` must not be called on an empty list.
    ASSERT_FALSE(once.lines.isEmpty());
    EXPECT_EQ(once.lines.last(), QStringLiteral("Rendered to ") + first);
    QStringList expected = islandNames;
    expected << "island-call-no-notch" << "island-aside-no-notch" << "menubar" << "widgets" << "widgets-clear"
             << "command" << "command-empty" << "panel-tomorrow" << "week" << "week-small" << "week-night"
             << "week-zoomed" << "week-call-and-invite";
    for (const char* label : {"0848", "0908", "1044", "1244", "1439", "1510", "1545", "1840", "2140"})
        expected << QStringLiteral("panel-") + QLatin1String(label);
    // The names were gathered by group, so they are sorted before being compared with the folder's
    // listing as a whole. An extra file fails the comparison just as a missing one does.
    expected.sort();
    EXPECT_EQ(pngNames(first), expected);
    for (const QString& name : islandNames) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(pngPixels(first, name), QSize(1280, 240));
    }
    EXPECT_EQ(pngPixels(first, "menubar"), QSize(1272, 508));
    EXPECT_EQ(pngPixels(first, "widgets").width(), 2004);
    EXPECT_EQ(pngPixels(first, "widgets-clear"), QSize(1068, 340));
    EXPECT_EQ(pngPixels(first, "week"), QSize(2480, 1600));
    EXPECT_EQ(pngPixels(first, "week-small"), QSize(1520, 1040));
    // The panel is its page's width on a 24-point margin, at scale 2.
    EXPECT_EQ(pngPixels(first, "panel-0848").width(), (360 + 48) * 2);

    // The second run is a new process writing into another folder. Equal digests therefore show
    // that neither the clock, the path nor anything else that differs between runs gets into the
    // files.
    const QString second = out("second");
    EXPECT_EQ(runProgram({"--render", second}).status, 0);
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(digest(first, name), digest(second, name));
    }
}

TEST_F(PictureModes, RenderSitePrintsItsHeadlinesTheSameEachRun)
{
    const ProgramRun once = runProgram({"--render-site", out("site")});
    EXPECT_EQ(once.status, 0);
    ASSERT_EQ(once.lines.size(), 4);
    EXPECT_TRUE(once.lines.at(0).startsWith(QStringLiteral("week-1440x900-day: ")));
    EXPECT_TRUE(once.lines.at(1).startsWith(QStringLiteral("week-1440x900-night: ")));
    EXPECT_TRUE(once.lines.at(2).startsWith(QStringLiteral("week-1272x777-day: ")));
    // The prefixes "week-1440x900-day: " and "week-1272x777-day: " are both 19 characters long, so
    // `mid(19)` leaves just the headlines. They must not depend on the window's size.
    EXPECT_EQ(once.lines.at(0).mid(19), once.lines.at(2).mid(19));
    EXPECT_EQ(once.lines.at(3), QStringLiteral("Rendered site pictures to ") + out("site"));
    EXPECT_EQ(pngNames(out("site")), (QStringList{"week-1272x777-day", "week-1440x900-day", "week-1440x900-night"}));
    // Sizes in the names are points and the files hold twice that each way: 1440x900 becomes
    // 2880x1800, and 1272x777 becomes 2544x1554.
    EXPECT_EQ(pngPixels(out("site"), "week-1440x900-night"), QSize(2880, 1800));
    EXPECT_EQ(pngPixels(out("site"), "week-1272x777-day"), QSize(2544, 1554));
    // Runs into the same folder on purpose: the last line quotes the path, so another folder would
    // make the lines differ. It also shows that a run copes with files left by an earlier one.
    EXPECT_EQ(runProgram({"--render-site", out("site")}).lines, once.lines);
}

// A run that could write none of its pictures keeps its lines but fails, and says where. A path
// under a regular file refuses every write, whoever runs the test.
TEST_F(PictureModes, ARunThatWroteNothingFailsAndNamesTheFolder)
{
    QFile blocker(out("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A null `lastLine` means that the mode's closing line is not compared; such a run must still
    // print at least one line.
    const struct {
        QStringList arguments;
        const char* lastLine;
    } rows[] = {
        {{"--render"}, "Rendered to "},
        {{"--render-alerts"}, "Rendered alerts to "},
        {{"--stress", "--only", "empty"}, nullptr},
        {{"--film-slide"}, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        // `mid(2)` drops the leading dashes, so `--render` aims at `blocker/render`. Each mode
        // gets its own path, which its error message must then quote.
        const QString folder = out("blocker/") + row.arguments.first().mid(2);
        QStringList arguments = row.arguments;
        // The folder belongs right after the switch and before further options, giving `--stress
        // <folder> --only empty`.
        arguments.insert(1, folder);
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.status, 1);
        // The newline in the expected text pins the end of the message, so a longer path that
        // merely starts with the folder would not match.
        EXPECT_TRUE(run.errors.contains(QStringLiteral("kelvoy: could not write into ") + folder + QLatin1Char('\n')))
            << run.errors.toStdString();
        ASSERT_FALSE(run.lines.isEmpty());
        if (row.lastLine) {
            EXPECT_EQ(run.lines.last(), QLatin1String(row.lastLine) + folder);
        }
    }
}

const QStringList alertIslands{"1-island-heads-up", "2-island-leave-now", "3-island-reminder",
                               "4-island-no-travel-time", "5-island-call"};

// The order matters: entry i is matched with printed line i and with entry i of the titles passed
// to `expectAlertRun`.
const QStringList detailNames{"6-detail-leave-by",    "7-detail-transit",   "8-detail-not-found",
                              "9-detail-location-off", "10-detail-days-ahead", "11-detail-reminder",
                              "12-detail-routine",    "13-detail-jummah"};

// Checks one whole alert run: its lines, its files and their sizes. An assertion that fails in
// here leaves only this function, so the calling test still goes on to its own cleanup.
void expectAlertRun(const ProgramRun& run, const QString& folder, const QStringList& detailTitles)
{
    EXPECT_EQ(run.status, 0);
    // Eight lines for the detail pictures and the closing one. The islands and the settings
    // picture print none.
    ASSERT_EQ(run.lines.size(), 9);
    const QStringList names = detailNames;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(names.at(i).toStdString());
        // The title, then the plan's words and its reason (maybe empty).
        const QString head = names.at(i) + QStringLiteral(": ") + detailTitles.at(i) + QStringLiteral(" | ");
        ASSERT_TRUE(run.lines.at(i).startsWith(head)) << run.lines.at(i).toStdString();
        // The head is cut off before splitting because a title may hold the separator itself, as
        // "From 0 to 100,000 Devices | Partiful" does. What remains must be exactly two parts, and
        // an empty reason still counts as one.
        const QStringList plan = run.lines.at(i).mid(head.size()).split(QStringLiteral(" | "));
        ASSERT_EQ(plan.size(), 2);
        EXPECT_FALSE(plan.at(0).isEmpty());
    }
    EXPECT_EQ(run.lines.last(), QStringLiteral("Rendered alerts to ") + folder);
    QStringList expected = alertIslands + detailNames;
    expected << "14-settings-alerts";
    // Text order is not number order: "10-detail-days-ahead" sorts before "2-island-leave-now".
    expected.sort();
    EXPECT_EQ(pngNames(folder), expected);
    for (const QString& name : alertIslands)
        EXPECT_EQ(pngPixels(folder, name), QSize(1280, 240)) << name.toStdString();
    // The windowed pictures keep their width at the scale of 2 the picture modes run at.
    for (const QString& name : detailNames)
        EXPECT_EQ(pngPixels(folder, name).width(), 348 * 2) << name.toStdString();
    EXPECT_EQ(pngPixels(folder, "14-settings-alerts").width(), 580 * 2);
}

// The titles expected when no stored event takes a sample's place, in the order of `detailNames`.
const QStringList sampleTitles{"Football class \u26bd\ufe0f", "From 0 to 100,000 Devices | Partiful",
                               "Rdv gyn\u00e9cologue", "Mito Health appointment", "Adult Haircut + Beard",
                               "Meeting with ZAVI", "Gym and Commute", "Jummah"};

// Depends on there being no events cache, which is why the test that writes one removes it at its
// end.
TEST_F(PictureModes, RenderAlertsUsesItsSamplesWithoutStoredEvents)
{
    expectAlertRun(runProgram({"--render-alerts", out("alerts")}), out("alerts"), sampleTitles);
}

// Upcoming stored events whose titles start with a picture's word take the sample's place;
// one that has started already does not.
TEST_F(PictureModes, RenderAlertsPrefersMatchingStoredEvents)
{
    CalEvent call = cachedEvent("call", "Jummah prayers", 2 * 86400);
    call.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    // The last argument is the start in seconds from now, so -600 has begun ten minutes ago. The
    // capitals in "FOOTBALL CLASS" show that the match with "Football class" ignores case.
    const QList<CalEvent> events{cachedEvent("past", "Mito Health check", -600), cachedEvent("kids", "FOOTBALL CLASS for kids", 86400),
                                 call};
    ASSERT_TRUE(writeEventsCache(events));

    // Only entries 0 and 7 change. Entry 3 keeps "Mito Health appointment", which proves that the
    // event already started was passed over.
    QStringList titles = sampleTitles;
    titles[0] = QStringLiteral("FOOTBALL CLASS for kids");
    titles[7] = QStringLiteral("Jummah prayers");
    expectAlertRun(runProgram({"--render-alerts", out("live")}), out("live"), titles);
    QFile::remove(eventsCachePath());
}

} // namespace
