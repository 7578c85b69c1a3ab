// The live and motion switches run as the program, over an events cache of the test's own home:
// each writes exactly its files into a new folder and prints its lines.
#include "base/folders.h"
#include "core/cal_event.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString zone = QStringLiteral("America/Los_Angeles");

CalEvent stored(const char* id, const char* title, double fromNow)
{
    CalEvent event;
    event.id = QString::fromLatin1(id);
    event.title = QString::fromUtf8(title);
    event.start = Date::now() + fromNow;
    event.end = event.start + 3600;
    event.calendarID = QStringLiteral("home");
    event.calendarName = QStringLiteral("Home");
    return event;
}

// The events cache the store reads as it is created, removed again with the fixture.
struct LiveModes : testing::Test {
    QTemporaryDir dir;
    QString cachePath = Folders::appSupport() + QStringLiteral("/events.json");

    QString out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void cache(const QList<CalEvent>& events) const
    {
        QDir().mkpath(Folders::appSupport());
        const QJsonObject cache{{"events", CalEvent::toJson(events)}, {"calendars", QJsonArray()}, {"saved", 0.0}};
        QFile file(cachePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(cache).toJson());
    }
    void TearDown() override { QFile::remove(cachePath); }
};

const QStringList slideNames{"midweek-0-rest", "midweek-1-begin", "midweek-2-half", "midweek-3-day", "midweek-4-settled",
                             "today-0-rest",   "today-1-begin",   "today-2-half",   "today-3-day",   "today-4-settled"};

void expectSlideRun(const ProgramRun& run, const QString& folder, int events)
{
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 6) << run.lines.join('\n').toStdString();
    const QRegularExpression share(QStringLiteral("^\\d+\\.\\d\\d% of pixels differ$"));
    const QStringList heads{"today: begin vs rest: ", "today: a day along vs settled: ", "midweek: begin vs rest: ",
                            "midweek: a day along vs settled: "};
    for (int i = 0; i < heads.size(); ++i) {
        SCOPED_TRACE(heads.at(i).toStdString());
        ASSERT_TRUE(run.lines.at(i).startsWith(heads.at(i)));
        EXPECT_TRUE(share.match(run.lines.at(i).mid(heads.at(i).size())).hasMatch()) << run.lines.at(i).toStdString();
    }
    const QRegularExpression timing(QStringLiteral("^layout on (\\d+) events: rest \\d+\\.\\d ms, swipe strip \\d+\\.\\d ms$"));
    const auto timed = timing.match(run.lines.at(4));
    ASSERT_TRUE(timed.hasMatch()) << run.lines.at(4).toStdString();
    EXPECT_EQ(timed.captured(1).toInt(), events);
    EXPECT_EQ(run.lines.at(5), QStringLiteral("Rendered to ") + folder);
    EXPECT_EQ(pngNames(folder), slideNames);
    for (const QString& name : slideNames) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(pngPixels(folder, name), QSize(2480, 1600));
    }
}

TEST_F(LiveModes, RenderSlideOnAnEmptyStoreStillTimesTheLayout)
{
    expectSlideRun(runProgram({"--render-slide", out("slide")}, {}, zone), out("slide"), 0);
}

// The pictures are the sample week's whatever the store holds; only the timing counts its events.
TEST_F(LiveModes, RenderSlideTimesTheLayoutOnTheCachedEvents)
{
    cache({stored("a", "Standup", 3600), stored("b", "Review", 86400), stored("c", "Lunch", -86400)});
    expectSlideRun(runProgram({"--render-slide", out("slide")}, {}, zone), out("slide"), 3);
}

} // namespace
