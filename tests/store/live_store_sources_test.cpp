// A real pass: the store over its real sources, reading a calendar folder of .ics files in a
// temporary folder and Google as played by a server on 127.0.0.1.
#include "sources/signed_in_google.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/log.h"
#include "base/private_files.h"
#include "platform/location/location.h"
#include "platform/maps/maps_service.h"
#include "reading/travel.h"
#include "sources/live_store_sources.h"
#include "store/store.h"
#include "support/log_lines.h"
#include "support/scripted_position_source.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Text that isn't a JSON object gives an empty one, with no error.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// A whole calendar file with one event. The times are given in iCalendar form, and those used
// below end in Z, so they are UTC whatever zone the machine is in.
QByteArray vevent(const char* uid, const char* start, const char* end, const char* summary)
{
    return QByteArrayLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\nBEGIN:VEVENT\nUID:") + uid
           + "\nDTSTAMP:20260301T000000Z\nDTSTART:" + start + "\nDTEND:" + end + "\nSUMMARY:" + summary
           + "\nEND:VEVENT\nEND:VCALENDAR\n";
}

class LiveStoreSourcesTest : public ::testing::Test {
protected:
    LiveStoreSourcesTest()
    {
        // These paths don't lie in the test's own folder, so what an earlier test stored or logged
        // would otherwise be there when the next store is made.
        for (const QString& path : {Store::diskPath(), Store::watchPath(), Log::url()})
            QFile::remove(path);
        defaults.setValue(QStringLiteral("calendarRoot"), root());
    }

    [[nodiscard]] QString root() const { return folder.filePath(QStringLiteral("calendars")); }

    // Writes into the folder "personal" under the root, which the store lists as the calendar
    // "a:personal". The folder is created on first use.
    void put(const QString& name, const QByteArray& text) const
    {
        const QString path = root() + QStringLiteral("/personal/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        PrivateFiles::write(path, text);
    }

    static QStringList titles(const QList<CalEvent>& events)
    {
        QStringList list;
        for (const CalEvent& event : events)
            list.append(event->title);
        return list;
    }

    // Order matters: the settings file lies in folder, the fake Google and the maps take the
    // settings, and travel takes location and maps. Each must exist before the next is made.
    QTemporaryDir folder;
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    SignedInGoogle world{defaults};
    FakeGoogle& google = world.google;
    GoogleAccounts& accounts = world.accounts;
    Location location{new ScriptedPositionSource};
    MapsService maps{defaults};
    Travel travel{location, maps, defaults};
};

} // namespace

TEST_F(LiveStoreSourcesTest, APassMergesTheCalendarFolderAndGoogleAndKeepsWhatFails)
{
    put(QStringLiteral("dentist.ics"), vevent("dentist@home", "20260311T150000Z", "20260311T160000Z", "Dentist"));
    // The same meeting is also in Ada's Google calendar below, under the same UID, so the merged
    // list must show "Planning" once.
    put(QStringLiteral("planning.ics"), vevent("planning@example.com", "20260312T090000Z", "20260312T100000Z", "Planning"));
    google.calendarList = QJsonArray{object(R"({"id":"ada@example.com","summary":"Ada","primary":true})"),
                                     object(R"({"id":"team@x","summary":"Team"})")};
    google.events.insert(QStringLiteral("ada@example.com"), QJsonArray{
        object(R"({"id":"standup","summary":"Standup","start":{"dateTime":"2026-03-10T08:00:00Z"},"end":{"dateTime":"2026-03-10T08:15:00Z"}})"),
        object(R"({"id":"planning","summary":"Planning","iCalUID":"planning@example.com","start":{"dateTime":"2026-03-12T09:00:00Z"},"end":{"dateTime":"2026-03-12T10:00:00Z"}})"),
    });
    google.events.insert(QStringLiteral("team@x"), QJsonArray{
        object(R"({"id":"offsite","summary":"Offsite review","start":{"dateTime":"2026-03-13T13:00:00Z"},"end":{"dateTime":"2026-03-13T14:00:00Z"}})"),
    });
    // Ada is signed in; Bob's access token has run out and Google no longer takes his refresh token.
    accounts.save({world.tokens(Date::now() + 3600),
                   {QStringLiteral("stale"), QStringLiteral("revoked"), Date::now() - 60, QStringLiteral("bob@example.com")}});

    LiveStoreSources sources(defaults, accounts);
    const Date clock = DayCalendar::current().date(2026, 3, 10, 9, 30);
    Store store(sources, defaults, travel, [clock] { return clock; });
    QCoro::waitFor(store.refresh());

    EXPECT_TRUE(store.systemAccess());
    EXPECT_EQ(store.googleAccounts(), (QStringList{"ada@example.com", "bob@example.com"}));
    // In order of start across the sources: the 10th, 11th, 12th and 13th of March.
    EXPECT_EQ(titles(store.events()), (QStringList{"Standup", "Dentist", "Planning", "Offsite review"}));
    QStringList calendars;
    for (const CalInfo& calendar : store.calendars())
        calendars.append(calendar.id);
    EXPECT_EQ(calendars, (QStringList{"a:personal", "g:ada@example.com", "g:team@x"}));
    // Bob's failure marks his account alone. The check after it shows that the mark is also
    // written to the settings.
    EXPECT_EQ(store.needsSignIn(), QSet<QString>{"bob@example.com"});
    EXPECT_EQ(defaults.stringList(QStringLiteral("googleNeedsSignIn")), QStringList{"bob@example.com"});
    EXPECT_TRUE(logLines().contains(QStringLiteral("google calendar list: sign-in expired")));

    // The folder changes and the team calendar stops answering: the new file is read, the team
    // calendar's events stay, and Bob, waiting for a new sign-in, is not asked at all.
    QSignalSpy changed(&sources, &StoreSources::systemChanged);
    put(QStringLiteral("lunch.ics"), vevent("lunch@home", "20260310T110000Z", "20260310T120000Z", "Lunch"));
    // Waits with the event loop running, for up to five seconds, until the sources themselves
    // notice the new file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 5000));
    google.fail(QStringLiteral("/calendar/v3/calendars/team@x"), FakeGoogle::htmlError(500));
    // Taken just before the second pass. Ada's token is still good, so any further request here
    // would be a try with Bob's revoked one.
    const qsizetype tokenRequests = google.requestsTo(QStringLiteral("/token")).size();
    QCoro::waitFor(store.refresh());

    // "Lunch" comes from the new file, while "Offsite review" is kept from the first pass although
    // its calendar now answers with a 500.
    EXPECT_EQ(titles(store.events()), (QStringList{"Standup", "Lunch", "Dentist", "Planning", "Offsite review"}));
    EXPECT_EQ(google.requestsTo(QStringLiteral("/token")).size(), tokenRequests);
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.filter(QStringLiteral("google events: http 500")).size() == 1);
    // Two gave no answer in this pass: the team calendar, which failed, and Bob's account, which
    // was left alone.
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" unanswered=2"))) << lines.last().toStdString();
}

TEST_F(LiveStoreSourcesTest, EditsReachTheCalendarFolderAndGoogleAndShowAfterTheirRefresh)
{
    put(QStringLiteral("dentist.ics"), vevent("dentist@home", "20260311T150000Z", "20260311T160000Z", "Dentist"));
    google.calendarList = QJsonArray{object(R"({"id":"ada@example.com","summary":"Ada","primary":true})")};
    google.events.insert(QStringLiteral("ada@example.com"), QJsonArray{
        object(R"({"id":"standup","summary":"Standup","start":{"dateTime":"2026-03-10T08:00:00Z"},"end":{"dateTime":"2026-03-10T08:15:00Z"}})"),
    });
    world.signIn(Date::now() + 3600);
    LiveStoreSources sources(defaults, accounts);
    const Date clock = DayCalendar::current().date(2026, 3, 10, 9, 30);
    Store store(sources, defaults, travel, [clock] { return clock; });
    QCoro::waitFor(store.refresh());
    // Reads the store's present events at each call, so after a write it gives the changed event.
    // An unknown title gives an empty event.
    auto find = [&](const QString& title) {
        for (const CalEvent& event : store.events())
            if (event->title == title)
                return event;
        return CalEvent();
    };

    const Date eleven = Date::fromUnix(1773140400); // 2026-03-10T11:00:00Z
    // Moves the start from 08:00 to 11:00 UTC and keeps the length of 15 minutes, or 900 seconds.
    // No error text means the write went through.
    EXPECT_EQ(QCoro::waitFor(store.update(find("Standup"), "Standup (moved)", eleven, eleven + 900, true, false)),
              std::nullopt);
    // This one is in the calendar folder: from 15:00 to 11:00 UTC on the same 11 March, still an
    // hour long, as 90000 - 86400 is 3600.
    EXPECT_EQ(QCoro::waitFor(store.update(find("Dentist"), "Dentist", eleven + 86400, eleven + 90000, false, false)),
              std::nullopt);
    QCoro::waitFor(store.add("Lunch", eleven + 3600, eleven + 7200, std::nullopt));

    // No refresh is asked for here. The store must have read its sources again as part of each
    // write, or the old titles and times would still show.
    EXPECT_EQ(titles(store.events()), (QStringList{"Standup (moved)", "Lunch", "Dentist"}));
    EXPECT_EQ(find("Standup (moved)")->start, eleven);
    // A new event goes to Ada's primary Google calendar even though a local calendar is there too.
    EXPECT_EQ(find("Lunch")->calendarID, "g:ada@example.com");
    EXPECT_EQ(find("Dentist")->start, eleven + 86400);
}

TEST_F(LiveStoreSourcesTest, AHandEditOfTheCalendarRootShowsTheNewFolderWithoutARestart)
{
    put(QStringLiteral("dentist.ics"), vevent("dentist@home", "20260311T150000Z", "20260311T160000Z", "Dentist"));
    const QString moved = folder.filePath(QStringLiteral("moved"));
    // The second root is filled before the sources start, so only the change of setting can bring
    // "Trip" into view. Its calendar lies two folders deep, unlike "personal".
    ASSERT_TRUE(PrivateFiles::ensureFolder(moved + QStringLiteral("/home/Family")));
    PrivateFiles::write(moved + QStringLiteral("/home/Family/trip.ics"),
                        vevent("trip@home", "20260312T090000Z", "20260312T100000Z", "Trip"));
    LiveStoreSources sources(defaults, accounts);
    const Date clock = DayCalendar::current().date(2026, 3, 10, 9, 30);
    Store store(sources, defaults, travel, [clock] { return clock; });
    QCoro::waitFor(store.refresh());
    ASSERT_EQ(titles(store.events()), QStringList{"Dentist"});

    // The user points the settings file at another folder, keeping the rest of it.
    QJsonObject settings = PrivateFiles::readJson(defaults.path())->object();
    settings.insert(QStringLiteral("calendarRoot"), moved);
    QSignalSpy changed(&sources, &StoreSources::systemChanged);
    // Written to the file itself and not through defaults, as a text editor would do it, so the
    // running program has to notice the change on disk.
    PrivateFiles::write(defaults.path(), QJsonDocument(settings).toJson());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 5000));
    QCoro::waitFor(store.refresh());
    // The new root replaces the old one: "Dentist" is gone although its file still exists.
    EXPECT_EQ(titles(store.events()), QStringList{"Trip"});
}

// A calendar root moved away while Kelvoy runs takes its events off the store within seconds,
// as a new folder shows, rather than at the next timed refresh.
TEST_F(LiveStoreSourcesTest, ARootMovedAwayTakesItsEventsOffWithinSeconds)
{
    put(QStringLiteral("dentist.ics"), vevent("dentist@home", "20260311T150000Z", "20260311T160000Z", "Dentist"));
    LiveStoreSources sources(defaults, accounts);
    const Date clock = DayCalendar::current().date(2026, 3, 10, 9, 30);
    Store store(sources, defaults, travel, [clock] { return clock; });
    // Started as Kelvoy starts it, so the store follows the folder's changes by itself.
    store.start();
    QCoro::waitFor(store.refresh());
    ASSERT_EQ(titles(store.events()), QStringList{"Dentist"});

    // The folder is renamed, not emptied, so no file inside it is deleted or changed. The loss of
    // the root itself has to be noticed.
    ASSERT_TRUE(QDir().rename(root(), folder.filePath(QStringLiteral("calendars.away"))));
    // The test asks for no refresh after the rename. It only keeps the event loop running for up
    // to ten seconds, in which the started store must empty itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.events().isEmpty(); }, 10000));
}
