// The picture switches run as the program: each writes exactly its files into a new folder and
// prints its lines, and a second run writes the same bytes.
#include "base/folders.h"
#include "core/cal_event.h"
#include "support/event_builder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Output {
    int status = -1;
    QStringList lines;
};

Output run(const QStringList& arguments)
{
    QProcess program;
    program.setProgram(qEnvironmentVariable("KELVOY_PROGRAM"));
    program.setArguments(arguments);
    program.start();
    EXPECT_TRUE(program.waitForFinished(90000));
    Output result;
    result.status = program.exitCode();
    result.lines = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

QStringList pngs(const QString& path)
{
    QStringList names = QDir(path).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (QString& name : names)
        name.chop(4);
    names.sort();
    return names;
}

QSize pixels(const QString& folder, const QString& name)
{
    return QImage(QDir(folder).filePath(name + QStringLiteral(".png"))).size();
}

QByteArray digest(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name + QStringLiteral(".png")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

struct PictureModes : testing::Test {
    QTemporaryDir dir;
    QString out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

const QStringList islandNames{"island-call", "island-leave", "island-aside-half", "island-aside-call",
                              "island-aside-call-lit", "island-aside-leave", "island-aside-reminder"};

TEST_F(PictureModes, RenderWritesTheSampleSurfaces)
{
    const QString first = out("nested/first");
    const Output once = run({"--render", first});
    EXPECT_EQ(once.status, 0);
    ASSERT_FALSE(once.lines.isEmpty());
    EXPECT_EQ(once.lines.last(), QStringLiteral("Rendered to ") + first);
    QStringList expected = islandNames;
    expected << "island-call-no-notch" << "island-aside-no-notch" << "menubar" << "widgets" << "widgets-clear";
    expected.sort();
    EXPECT_EQ(pngs(first), expected);
    for (const QString& name : islandNames) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(pixels(first, name), QSize(1280, 240));
    }
    EXPECT_EQ(pixels(first, "menubar"), QSize(1272, 508));
    EXPECT_EQ(pixels(first, "widgets").width(), 2004);
    EXPECT_EQ(pixels(first, "widgets-clear"), QSize(1068, 340));

    const QString second = out("second");
    EXPECT_EQ(run({"--render", second}).status, 0);
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(digest(first, name), digest(second, name));
    }
}

TEST_F(PictureModes, RenderSitePrintsItsHeadlinesTheSameEachRun)
{
    const Output once = run({"--render-site", out("site")});
    EXPECT_EQ(once.status, 0);
    ASSERT_EQ(once.lines.size(), 4);
    EXPECT_TRUE(once.lines.at(0).startsWith(QStringLiteral("week-1440x900-day: ")));
    EXPECT_TRUE(once.lines.at(1).startsWith(QStringLiteral("week-1440x900-night: ")));
    EXPECT_TRUE(once.lines.at(2).startsWith(QStringLiteral("week-1272x777-day: ")));
    EXPECT_EQ(once.lines.at(0).mid(19), once.lines.at(2).mid(19));
    EXPECT_EQ(once.lines.at(3), QStringLiteral("Rendered site pictures to ") + out("site"));
    EXPECT_TRUE(QDir(out("site")).exists());
    EXPECT_EQ(run({"--render-site", out("site")}).lines, once.lines);
}

const QStringList alertIslands{"1-island-heads-up", "2-island-leave-now", "3-island-reminder",
                               "4-island-no-travel-time", "5-island-call"};

void expectAlertRun(const Output& run, const QString& folder, const QStringList& detailTitles)
{
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 9);
    const QStringList names{"6-detail-leave-by", "7-detail-transit", "8-detail-not-found", "9-detail-location-off",
                            "10-detail-days-ahead", "11-detail-reminder", "12-detail-routine", "13-detail-jummah"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(names.at(i).toStdString());
        // The title, then the plan's words and its reason (maybe empty).
        const QString head = names.at(i) + QStringLiteral(": ") + detailTitles.at(i) + QStringLiteral(" | ");
        ASSERT_TRUE(run.lines.at(i).startsWith(head)) << run.lines.at(i).toStdString();
        const QStringList plan = run.lines.at(i).mid(head.size()).split(QStringLiteral(" | "));
        ASSERT_EQ(plan.size(), 2);
        EXPECT_FALSE(plan.at(0).isEmpty());
    }
    EXPECT_EQ(run.lines.last(), QStringLiteral("Rendered alerts to ") + folder);
    EXPECT_EQ(pngs(folder), alertIslands);
    for (const QString& name : alertIslands)
        EXPECT_EQ(pixels(folder, name), QSize(1280, 240)) << name.toStdString();
}

const QStringList sampleTitles{"Football class \u26bd\ufe0f", "From 0 to 100,000 Devices | Partiful",
                               "Rdv gyn\u00e9cologue", "Mito Health appointment", "Adult Haircut + Beard",
                               "Meeting with ZAVI", "Gym and Commute", "Jummah"};

TEST_F(PictureModes, RenderAlertsUsesItsSamplesWithoutStoredEvents)
{
    expectAlertRun(run({"--render-alerts", out("alerts")}), out("alerts"), sampleTitles);
}

// Upcoming stored events whose titles start with a picture's word take the sample's place;
// one that has started already does not.
TEST_F(PictureModes, RenderAlertsPrefersMatchingStoredEvents)
{
    const auto stored = [](const char* id, const char* title, double fromNow) {
        return EventBuilder(QString::fromLatin1(id))
            .titled(QString::fromUtf8(title))
            .lasting(Date::now() + fromNow, 3600)
            .in(QStringLiteral("home"), QStringLiteral("Home"))
            .build();
    };
    CalEvent call = stored("call", "Jummah prayers", 2 * 86400);
    call.conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    const QList<CalEvent> events{stored("past", "Mito Health check", -600), stored("kids", "FOOTBALL CLASS for kids", 86400),
                                 call};
    const QJsonObject cache{{"events", CalEvent::toJson(events)}, {"calendars", QJsonArray()}, {"saved", 0.0}};
    QFile file(Folders::appSupport() + QStringLiteral("/events.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(cache).toJson());
    file.close();

    QStringList titles = sampleTitles;
    titles[0] = QStringLiteral("FOOTBALL CLASS for kids");
    titles[7] = QStringLiteral("Jummah prayers");
    expectAlertRun(run({"--render-alerts", out("live")}), out("live"), titles);
    file.remove();
}

} // namespace
