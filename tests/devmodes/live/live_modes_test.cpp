// The live and motion switches run as the program, over an events cache of the test's own home:
// each writes exactly its files into a new folder and prints its lines.
#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/folders.h"
#include "core/cal_event.h"
#include "support/events_cache.h"
#include "sources/google_accounts.h"
#include "sources/signed_in_google.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <array>

namespace {

// The events cache the store reads as it is created, removed again with the fixture.
struct LiveModes : testing::Test {
    QTemporaryDir dir;

    QString out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static void cache(const QList<CalEvent>& events) { ASSERT_TRUE(writeEventsCache(events)); }
    void TearDown() override { QFile::remove(eventsCachePath()); }
};

// A Thursday and Friday of the sample week in the tests' zone, with titles the cleaner shortens.
QList<CalEvent> sampleWeek()
{
    const DayCalendar calendar = DayCalendar::current();
    const auto on = [&](const char* id, const char* title, int day, int hour, int minutes) {
        CalEvent event = cachedEvent(id, title, 0);
        event.edit().start = calendar.date(2026, 9, day, hour);
        event.edit().end = event->start + minutes * 60;
        return event;
    };
    return {on("t1", "Standup", 24, 9, 15),           on("t2", "Design review 9/24", 24, 11, 60),
            on("t3", "Lunch", 24, 12, 60),            on("t4", "Ann <> Sam", 24, 15, 45),
            on("f1", "Standup", 25, 9, 15),           on("f2", "Retro - Sprint 42", 25, 10, 60),
            on("f3", "Dinner", 25, 19, 90),           on("s1", "Farmers market", 26, 10, 90)};
}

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
    expectSlideRun(runProgram({"--render-slide", out("slide")}), out("slide"), 0);
}

// The pictures are the sample week's whatever the store holds; only the timing counts its events.
TEST_F(LiveModes, RenderSlideTimesTheLayoutOnTheCachedEvents)
{
    cache({cachedEvent("a", "Standup", 3600), cachedEvent("b", "Review", 86400), cachedEvent("c", "Lunch", -86400)});
    expectSlideRun(runProgram({"--render-slide", out("slide")}), out("slide"), 3);
}

// The store begins its first read of the calendar folder as it is made; a mode that is done
// before a large folder is read ends cleanly all the same, every time.
TEST_F(LiveModes, ModeEndingDuringTheFirstReadOfALargeFolderExitsCleanly)
{
    QDir calendar(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                  + QStringLiteral("/Kelvoy/calendars/local/Big"));
    ASSERT_TRUE(calendar.mkpath(QStringLiteral(".")));
    for (int i = 0; i < 4000; ++i) {
        QFile file(calendar.filePath(QStringLiteral("%1.ics").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\nBEGIN:VEVENT\nUID:big-" + QByteArray::number(i)
                   + "\nSUMMARY:Every day " + QByteArray::number(i)
                   + "\nDTSTART:20250101T090000Z\nDTEND:20250101T091500Z\nRRULE:FREQ=DAILY\nEND:VEVENT\nEND:VCALENDAR\n");
    }
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const ProgramRun slide = runProgram({"--render-slide", out("slide")});
        EXPECT_EQ(slide.status, 0) << slide.errors.toStdString();
        EXPECT_FALSE(slide.errors.contains(QStringLiteral("QEventLoop"))) << slide.errors.toStdString();
        ASSERT_FALSE(slide.lines.isEmpty());
        EXPECT_EQ(slide.lines.last(), QStringLiteral("Rendered to ") + out("slide"));
    }
    EXPECT_TRUE(QDir(calendar.filePath(QStringLiteral("../.."))).removeRecursively());
}

QStringList assistantNames()
{
    QStringList names{"1-friday-1740", "2-thursday-1115", "3-friday-night-2140", "4-friday-1740-1440x900",
                      "before-friday-1740", "before-thursday-1115", "menubar-thursday"};
    for (const char* moment : {"friday-1740", "thursday-1115", "thursday-1430", "thursday-1610"}) {
        for (const char* variant : {"-before", "-after"}) {
            names << QStringLiteral("panel-") + QLatin1String(moment) + QLatin1String(variant);
            names << QStringLiteral("widget-") + QLatin1String(moment) + QLatin1String(variant);
        }
    }
    names.sort();
    return names;
}

QStringList headlineNames{"1-friday-1740", "2-thursday-1115", "3-friday-night-2140", "4-friday-1740-1440x900"};

void expectAssistantRun(const ProgramRun& run, const QString& folder, const QStringList& titleLines)
{
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 5 + titleLines.size()) << run.lines.join('\n').toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(run.lines.at(i).startsWith(headlineNames.at(i) + QStringLiteral(": "))) << run.lines.at(i).toStdString();
    EXPECT_EQ(run.lines.mid(4, titleLines.size()), titleLines);
    EXPECT_EQ(run.lines.last(), QStringLiteral("Rendered assistant week to ") + folder);
    EXPECT_EQ(pngNames(folder), assistantNames());
    for (const char* name : {"1-friday-1740", "2-thursday-1115", "3-friday-night-2140", "before-friday-1740"})
        EXPECT_EQ(pngPixels(folder, name), QSize(2544, 1554)) << name;
    EXPECT_EQ(pngPixels(folder, "4-friday-1740-1440x900"), QSize(2880, 1800));
    EXPECT_EQ(pngPixels(folder, "widget-thursday-1610-after").width(), 2004);
    EXPECT_EQ(pngPixels(folder, "panel-friday-1740-before").width(), (360 + 48) * 2);
}

TEST_F(LiveModes, RenderAssistantDrawsEmptyViewsOverAnEmptyStore)
{
    expectAssistantRun(runProgram({"--render-assistant", out("assistant")}), out("assistant"), {});
}

// The titles come once each in ascending order, only those the cleaner changes.
TEST_F(LiveModes, RenderAssistantReadsTheCachedWeek)
{
    cache(sampleWeek());
    const ProgramRun run = runProgram({"--render-assistant", out("assistant")});
    expectAssistantRun(run, out("assistant"), {"title: Retro - Sprint 42  ->  Retro  /  Sprint 42"});
    // The assistant weeks start on the moment's own day, so the Saturday is the next day.
    EXPECT_TRUE(run.lines.at(0).startsWith(QStringLiteral("1-friday-1740: Next: Dinner at 7:00")));
    EXPECT_TRUE(run.lines.at(0).contains(QStringLiteral("Farmers market tomorrow")));
    EXPECT_TRUE(run.lines.at(2).startsWith(QStringLiteral("3-friday-night-2140: No more events today.")));
}

// A calendar folder of 2026: a trip to Tokyo in October, a race, a routine and a lunch.
const QByteArray yearCalendar = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Test//Test//EN
BEGIN:VEVENT
UID:flight
DTSTART;TZID=Europe/Berlin:20261009T090000
DTEND;TZID=Europe/Berlin:20261009T120000
SUMMARY:Flight to Tokyo
LOCATION:Tokyo
END:VEVENT
BEGIN:VEVENT
UID:hotel
DTSTART;VALUE=DATE:20261010
DTEND;VALUE=DATE:20261016
SUMMARY:Stay at Hotel Shibuya
LOCATION:Tokyo
END:VEVENT
BEGIN:VEVENT
UID:10k
DTSTART;TZID=Europe/Berlin:20261004T080000
DTEND;TZID=Europe/Berlin:20261004T100000
SUMMARY:Berlin 10k
END:VEVENT
BEGIN:VEVENT
UID:sync
DTSTART;TZID=Europe/Berlin:20260907T093000
DTEND;TZID=Europe/Berlin:20260907T100000
RRULE:FREQ=DAILY;COUNT=60
SUMMARY:Daily sync
END:VEVENT
BEGIN:VEVENT
UID:lunch
DTSTART;TZID=Europe/Berlin:20260924T123000
DTEND;TZID=Europe/Berlin:20260924T133000
SUMMARY:Lunch with Priya
END:VEVENT
END:VCALENDAR
)";

struct YearViews : LiveModes {
    QString calendars = Folders::appSupport() + QStringLiteral("/calendars");
    void SetUp() override
    {
        QDir().mkpath(calendars + QStringLiteral("/home"));
        QFile file(calendars + QStringLiteral("/home/year.ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(yearCalendar);
    }
    void TearDown() override { QDir(calendars).removeRecursively(); }
    static QStringList logLines()
    {
        QFile log(Folders::appSupport() + QStringLiteral("/kelvoy.log"));
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')).filter(QStringLiteral("render-views: "));
    }
};

// A home run's two lines and five pictures, and the count of the year's events in the log.
void expectHomeRun(const ProgramRun& run, const QString& folder, int events)
{
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2) << run.lines.join('\n').toStdString() << run.errors.toStdString();
    EXPECT_TRUE(run.lines.at(0).startsWith(QStringLiteral("1-week-trip-ahead: "))) << run.lines.at(0).toStdString();
    EXPECT_EQ(run.lines.at(1), QStringLiteral("Rendered views to ") + folder);
    EXPECT_EQ(pngNames(folder), (QStringList{"1-week-trip-ahead", "3-month-october", "4-month-september",
                                             "5-year-2026", "6-command-find-and-change"}));
    for (const char* name : {"1-week-trip-ahead", "3-month-october", "4-month-september", "5-year-2026"})
        EXPECT_EQ(pngPixels(folder, name), QSize(2544, 1554)) << name;
    const QStringList logged = YearViews::logLines();
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.last().endsWith(QStringLiteral("render-views: %1 events in 2026, access true").arg(events)))
        << logged.last().toStdString();
}

// The daily sync's sixty days, the flight, the stay, the race and the lunch.
TEST_F(YearViews, HomeRunDrawsTheYearAndLogsWhatItRead)
{
    const ProgramRun run = runProgram({"--render-views", out("views")});
    expectHomeRun(run, out("views"), 64);
    // A week ahead of the flight, the headline speaks of the trip.
    EXPECT_TRUE(run.lines.value(0).contains(QStringLiteral("Tokyo"))) << run.lines.value(0).toStdString();
}

// KELVOY_HOME naming the process's own zone is a home run; another zone makes it a trip run.
TEST_F(YearViews, TripRunDrawsOnlyTheWeekOnTheTrip)
{
    const ProgramRun home = runProgram({"--render-views", out("home")}, {}, QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(home.lines.size(), 2);
    qputenv("KELVOY_HOME", "Europe/Berlin");
    const ProgramRun trip = runProgram({"--render-views", out("trip")}, {}, QStringLiteral("Asia/Tokyo"));
    qunsetenv("KELVOY_HOME");
    EXPECT_EQ(trip.status, 0);
    ASSERT_EQ(trip.lines.size(), 1);
    EXPECT_TRUE(trip.lines.at(0).startsWith(QStringLiteral("2-week-on-the-trip: "))) << trip.lines.at(0).toStdString();
    EXPECT_EQ(pngNames(out("trip")), QStringList{"2-week-on-the-trip"});
    EXPECT_EQ(pngPixels(out("trip"), "2-week-on-the-trip"), QSize(2544, 1554));
}

// The year read afresh takes in Google too: a signed-in account (kept in the session's keyring)
// whose calendar holds a meeting in October, served by a fake Google on 127.0.0.1.
struct GoogleYearViews : YearViews {
    SignedInGoogle google{Defaults::standard()};
    void SetUp() override
    {
        YearViews::SetUp();
        google.google.calendarList = QJsonArray{QJsonObject{{"id", "ada@example.com"}, {"summary", "Ada"}, {"primary", true}}};
        google.google.events.insert(QStringLiteral("ada@example.com"),
                                    QJsonArray{QJsonObject{{"id", "review"},
                                                           {"summary", "Budget review"},
                                                           {"start", QJsonObject{{"dateTime", "2026-10-07T14:00:00+02:00"}}},
                                                           {"end", QJsonObject{{"dateTime", "2026-10-07T15:00:00+02:00"}}}}});
        GoogleAccounts::shared().save({google.tokens(Date::now() + 3600)});
        ASSERT_EQ(GoogleAccounts::shared().load().size(), 1) << "the session's keyring keeps the account";
    }
};

TEST_F(GoogleYearViews, HomeRunReadsTheYearFromGoogleAndTheFolder)
{
    // The folder's 64 events and Google's one.
    expectHomeRun(runProgram({"--render-views", out("views")}), out("views"), 65);
    // The year is asked for from its first moment in the user's zone.
    const QList<FakeGoogle::Request> listings = google.google.requestsTo(QStringLiteral("/calendar/v3/calendars/ada"));
    ASSERT_FALSE(listings.isEmpty());
    const QUrlQuery query(listings.first().url);
    EXPECT_TRUE(query.queryItemValue(QStringLiteral("timeMin")).startsWith(QStringLiteral("2025-12-31T23:00:00")))
        << listings.first().url.toString().toStdString();
}

const QStringList liveNames{"live-panel", "live-panel-tomorrow", "live-settings", "live-week-1240x800",
                            "live-week-1440x900", "live-week-760x520", "live-week-night", "live-widgets",
                            "live-window"};

void expectLivePictures(const QString& folder, const QStringList& names)
{
    EXPECT_EQ(pngNames(folder), names);
    EXPECT_EQ(pngPixels(folder, "live-week-night"), QSize(2480, 1600));
    EXPECT_EQ(pngPixels(folder, "live-window"), QSize(2544, 1554));
    EXPECT_EQ(pngPixels(folder, "live-week-760x520"), QSize(1520, 1040));
    EXPECT_EQ(pngPixels(folder, "live-week-1440x900"), QSize(2880, 1800));
    EXPECT_EQ(pngPixels(folder, "live-widgets").width(), 2004);
}

TEST_F(LiveModes, RenderLiveOverAnEmptyCacheMakesNoLockedWeek)
{
    const ProgramRun run = runProgram({"--render-live", out("live")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, (QStringList{"live: 0 cached events, 0 this week, 0 calendars",
                                      QStringLiteral("Rendered live to ") + out("live")}));
    expectLivePictures(out("live"), liveNames);
}

// Two calendars of different shapes this week: the lens is locked for one more picture.
TEST_F(LiveModes, RenderLiveLocksTheLensWithTwoCalendarShapes)
{
    CalEvent work = cachedEvent("w", "Review", 3600);
    work.edit().calendarID = QStringLiteral("work");
    work.edit().calendarName = QStringLiteral("Work");
    const QString shapes = QStringLiteral("calendarShapesChosen");
    Defaults::standard().setValue(shapes, QJsonObject{{"work", 1}, {"home", 2}});
    // Today's events, so they lie in this week whatever the day of the run.
    cache({cachedEvent("a", "Standup", 60), cachedEvent("b", "Lunch", 120), work});
    const ProgramRun run = runProgram({"--render-live", out("live")});
    Defaults::standard().remove(shapes);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_EQ(run.lines.at(0), QStringLiteral("live: 3 cached events, 3 this week, 0 calendars"));
    QStringList names = liveNames;
    names << "live-week-locked";
    names.sort();
    expectLivePictures(out("live"), names);
}

const QStringList teachAndWelcome{"5-first-run-1", "6-first-run-2", "7-first-run-3", "8-teach-before", "9-teach-after"};

void expectNextRun(const ProgramRun& run, const QString& folder, const QString& away, const QStringList& names)
{
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2) << run.lines.join('\n').toStdString();
    EXPECT_EQ(run.lines.at(0), away);
    EXPECT_EQ(run.lines.at(1), QStringLiteral("Rendered next to ") + folder);
    EXPECT_EQ(pngNames(folder), names);
    for (const char* name : {"8-teach-before", "9-teach-after"})
        EXPECT_EQ(pngPixels(folder, name), QSize(2544, 1554)) << name;
    // The welcome window's 560 points, inset 24 on each side.
    EXPECT_EQ(pngPixels(folder, "5-first-run-1").width(), (560 + 48) * 2);
}

// A stay in Tokyo from `inDays` days ahead for five nights, all day in the calendar.
CalEvent stayInTokyo(int inDays)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date first = calendar.startOfDay(calendar.addingDays(Date::now(), inDays));
    return EventBuilder(QStringLiteral("stay"))
        .titled(QStringLiteral("Stay at Hotel Shibuya"))
        .from(first, calendar.addingDays(first, 5))
        .allDay()
        .placed(QStringLiteral("Tokyo"))
        .in(QStringLiteral("home"), QStringLiteral("Home"))
        .build();
}

TEST_F(LiveModes, RenderNextOverAnEmptyCacheDrawsOnlyTheTeachingAndTheWelcome)
{
    expectNextRun(runProgram({"--render-next", out("next")}), out("next"),
                  QStringLiteral("away: no trip with anything to say"), teachAndWelcome);
}

// A trip with nothing at night and nothing back home is no trip; an event ahead without others
// invited still makes the moved pictures when no meeting has any.
TEST_F(LiveModes, RenderNextLeavesOutATripWithNothingToSay)
{
    cache({stayInTokyo(5), cachedEvent("d", "Dentist", 2 * 86400)});
    const ProgramRun run = runProgram({"--render-next", out("next")});
    QStringList names = teachAndWelcome;
    names << "3-panel-moved" << "4-week-moved";
    names.sort();
    expectNextRun(run, out("next"), QStringLiteral("away: no trip with anything to say"), names);
    EXPECT_EQ(pngPixels(out("next"), "4-week-moved"), QSize(2544, 1554));
}

// A meeting with others on the trip's second day at 17:30 at home falls after midnight in Tokyo.
TEST_F(LiveModes, RenderNextDrawsTheTripAheadAndAMovedMeeting)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date night = calendar.settingTime(calendar.addingDays(Date::now(), 6), 17, 30);
    const CalEvent sync = EventBuilder(QStringLiteral("sync"))
                              .titled(QStringLiteral("Budget sync"))
                              .lasting(night, 1800)
                              .guests(2)
                              .in(QStringLiteral("home"), QStringLiteral("Home"))
                              .build();
    cache({cachedEvent("d", "Dentist", 3600), stayInTokyo(5), sync});
    const ProgramRun run = runProgram({"--render-next", out("next")});
    QStringList names = teachAndWelcome;
    names << "1-panel-trip" << "2-trip-review" << "3-panel-moved" << "4-week-moved";
    names.sort();
    expectNextRun(run, out("next"), QStringLiteral("away: Tokyo 1 meeting at night"), names);
    EXPECT_EQ(pngPixels(out("next"), "1-panel-trip").width(), (360 + 48) * 2);
    EXPECT_EQ(pngPixels(out("next"), "2-trip-review").width(), (560 + 48) * 2);
}

// The film's frames by number: rest, every second drag step, 24 landing frames and the settled
// page for each swipe, then the jump's 12 frames and its settled page.
QStringList filmNames()
{
    QStringList names;
    const auto add = [&](const QString& name, int count) {
        for (int i = 0; i < count; ++i)
            names << QString::asprintf("%03d-", int(names.size())) + name;
    };
    const std::array<std::pair<const char*, int>, 3> swipes{{{"a-one-day", 9}, {"b-flick", 3}, {"c-back", 11}}};
    for (const auto& [label, drags] : swipes) {
        const QString swipe = QString::fromLatin1(label);
        add(swipe + "-rest", 1);
        add(swipe + "-drag", drags);
        add(swipe + "-land", 24);
        add(swipe + "-after", 1);
    }
    add("d-next-week", 12);
    add("d-next-week-after", 1);
    return names;
}

TEST_F(LiveModes, FilmSlideWritesItsNumberedFrames)
{
    const ProgramRun run = runProgram({"--film-slide", out("film")});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 8) << run.lines.join('\n').toStdString();
    // Where a swipe lands depends on the real clock the animations run on; only the form is fixed.
    EXPECT_TRUE(run.lines.at(0).startsWith(QStringLiteral("a-one-day: page starts ")));
    EXPECT_TRUE(run.lines.at(1).startsWith(QStringLiteral("a-one-day: landed on ")));
    const QRegularExpression landed(QStringLiteral("^a-one-day: landed on \\w{3}, \\w{3} \\d+, drift -?\\d+$"));
    EXPECT_TRUE(landed.match(run.lines.at(1)).hasMatch()) << run.lines.at(1).toStdString();
    EXPECT_TRUE(run.lines.at(2).startsWith(QStringLiteral("b-flick: page starts ")));
    EXPECT_TRUE(run.lines.at(4).startsWith(QStringLiteral("c-back: page starts ")));
    EXPECT_TRUE(run.lines.at(6).startsWith(QStringLiteral("d-next-week: page starts ")));
    EXPECT_EQ(run.lines.at(7), QStringLiteral("Filmed 114 frames to ") + out("film"));
    QStringList expected = filmNames();
    expected.sort();
    EXPECT_EQ(pngNames(out("film")), expected);
    EXPECT_EQ(pngPixels(out("film"), "000-a-one-day-rest"), QSize(2480, 1520));
}

} // namespace
