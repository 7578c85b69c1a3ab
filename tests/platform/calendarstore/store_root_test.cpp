/*
 * Checks how the store keeps up with its root folder while it runs: a root changed in the settings
 * file, renamed, replaced, missing at first or not readable, and calendars that appear below it.
 * The tests change the disk behind the store's back, wait for its changed signal and then compare
 * the titles it reads. Signals arrive only while a spy's wait() runs the event loop, so each spy
 * is made before the change it watches for. Short waits that must time out show that changes
 * elsewhere are not told.
 */
#include "store_fixture.h"

#include "base/private_files.h"
#include "support/log_lines.h"

#include <QSignalSpy>

#include <unistd.h>

namespace {

class StoreRootTest : public StoreFixture {
protected:
    // Lies beside root() in the same temporary folder, so one can be renamed to the other in a
    // single step.
    [[nodiscard]] QString movedRoot() const { return rootDir_.filePath(QStringLiteral("moved")); }

    // The title also serves as the UID, so events with different titles are different events. All
    // of them are at the same hour of 3 March.
    static QByteArray event(const QByteArray& title)
    {
        return calendarText("BEGIN:VEVENT\nUID:" + title + "\nSUMMARY:" + title
                            + "\nDTSTART:20260303T090000Z\nDTEND:20260303T100000Z\nEND:VEVENT\n");
    }

    // Sorted by title, since events that start at the same instant have no order of their own to
    // compare by.
    [[nodiscard]] QStringList titles() const
    {
        QStringList found;
        for (const VdirEvent& event : store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1)))
            found.append(event.title.value_or(QString()));
        found.sort();
        return found;
    }

    // Makes a change on disk, waits until the store tells it, and checks what the store then holds.
    void expectTold(const std::function<void()>& change, const QStringList& expected) const
    {
        QSignalSpy changed(store_.get(), &CalendarStore::changed);
        change();
        // Leaves only this helper when no signal comes; the test itself goes on.
        ASSERT_TRUE(changed.wait(5000));
        EXPECT_EQ(titles(), expected);
    }

    // Writes a file by hand, as the user's editor does, beside Kelvoy.
    static void putFile(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(PrivateFiles::write(path, text));
    }
};

TEST_F(StoreRootTest, AHandEditOfTheRootMovesTheStoreWithoutARestart)
{
    put("local/Work/old.ics", event("Old"));
    putFile(movedRoot() + "/home/Family/new.ics", event("New"));
    // Reads the old root first, so the later result shows a move and not a first read.
    ASSERT_EQ(titles(), QStringList{"Old"});
    // The root was made after the store: its coming is told first.
    ASSERT_TRUE(QSignalSpy(store_.get(), &CalendarStore::changed).wait(5000));

    QSignalSpy changed(store_.get(), &CalendarStore::changed);
    // Writes the settings file itself and not through defaults_, so the store can learn of the new
    // root only from the changed file.
    putFile(defaults_.path(), R"({"calendarRoot": ")" + movedRoot().toUtf8() + R"("})");
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(store_->root(), movedRoot());
    EXPECT_EQ(titles(), QStringList{"New"});

    // The watch follows the new root: a calendar added there is told, one in the old root is not.
    changed.clear();
    putFile(movedRoot() + "/home/Trips/trip.ics", event("Trip"));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(titles(), QStringList({"New", "Trip"}));
    changed.clear();
    put("local/Work/later.ics", event("Later"));
    // Here the timeout is the expected result: half a second passes without a signal.
    EXPECT_FALSE(changed.wait(500));
}

// A root renamed or removed while Kelvoy runs is told at once, as a new calendar is, and so is
// another folder put in its place, whose calendars are then watched; Kelvoy's own files beside
// the root tell nothing.
TEST_F(StoreRootTest, ARootMovedAwayOrReplacedIsToldAtOnce)
{
    // Two folders with different calendars, so the titles tell which of them is at the root's
    // path.
    put("home/Family/family.ics", event("Family"));
    putFile(movedRoot() + "/home/Work/work.ics", event("Work"));
    const QString away = rootDir_.filePath(QStringLiteral("calendars.away"));
    ASSERT_EQ(titles(), QStringList{"Family"});
    // The root was made after the store: its coming is told first.
    ASSERT_TRUE(QSignalSpy(store_.get(), &CalendarStore::changed).wait(5000));

    expectTold([&] { ASSERT_TRUE(QDir().rename(root(), away)); }, {});
    // Only says that the root is not readable; an empty list alone could also come from a root
    // without events.
    EXPECT_NE(store_->rootAccess(), CalendarStore::RootAccess::Readable);
    expectTold([&] { ASSERT_TRUE(QDir().rename(movedRoot(), root())); }, {"Work"});
    // Out and in before the watch looks: the same path, another folder, whose calendars are watched.
    expectTold(
        [&] {
            // Both renames happen before the event loop runs again, so the path exists each time
            // the watch looks. Only the folder behind it has changed.
            ASSERT_TRUE(QDir().rename(root(), movedRoot()));
            ASSERT_TRUE(QDir().rename(away, root()));
        },
        {"Family"});
    // Adds a calendar inside the folder that came back, which is told only if the watch has moved
    // on to it.
    expectTold([&] { putFile(root() + "/home/Trips/trip.ics", event("Trip")); }, {"Family", "Trip"});

    QSignalSpy changed(store_.get(), &CalendarStore::changed);
    // This folder was the root a moment ago and is now an ordinary neighbour, so a change in it
    // must stay silent, as must the cache file beside the root.
    putFile(movedRoot() + "/home/Work/later.ics", event("Later"));
    putFile(rootDir_.filePath(QStringLiteral("events.cache")), "Kelvoy's own");
    EXPECT_FALSE(changed.wait(500));
}

// Starts each row with a root that cannot be read, then makes a proper one at the same path and
// expects the store to tell it and read it. No refresh is asked for in between.
TEST_F(StoreRootTest, ARootMadeOrMendedAfterTheStartIsReadWithoutARefresh)
{
    struct Row {
        const char* name;
        QString root;
        std::function<void()> breakIt;
    };
    // Several levels are missing here, so there is no parent folder at the start either.
    const QString deep = rootDir_.filePath(QStringLiteral("not/yet/calendars"));
    const std::vector<Row> rows{
        {"missing at start", root(), [] {}},
        {"missing with its parents", deep, [] {}},
        {"removed after start", root(), [this] {
             put("local/Old/old.ics", event("Old"));
             ASSERT_TRUE(QDir(root()).removeRecursively());
         }},
        {"a plain file at start", root(), [this] { putFile(root(), "not a folder"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties the folder that holds the roots, so nothing of the row before is left; it has to
        // exist again before the next root is set.
        QDir(rootDir_.path()).removeRecursively();
        QDir().mkpath(rootDir_.path());
        defaults_.setValue(QStringLiteral("calendarRoot"), row.root);
        // The lambdas use ASSERT, which leaves only the lambda. This wrapper stops the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(row.breakIt());
        QSignalSpy changed(store_.get(), &CalendarStore::changed);
        // The result is not checked, because a row may have nothing to tell. The wait lets earlier
        // signals arrive, so that they are not taken for the one expected below.
        changed.wait(300); // the change of root or its removal, told once
        ASSERT_NE(store_->rootAccess(), CalendarStore::RootAccess::Readable);

        // Matters for the row with a plain file, which would block the making of a folder at that
        // path. Where nothing is there, it fails without effect.
        QFile::remove(row.root);
        changed.clear();
        putFile(row.root + "/home/Trips/trip.ics", event("Trip"));
        ASSERT_TRUE(changed.wait(5000));
        EXPECT_EQ(titles(), QStringList{"Trip"});
    }
}

// Adds calendars at three depths: in a known account, in a new account, and directly under the
// root. The rows add up, so each one also checks that the calendars before it are still read.
TEST_F(StoreRootTest, NewCalendarsAndAccountsUnderTheRootAreTold)
{
    put("home/Family/family.ics", event("Family"));
    ASSERT_EQ(titles(), QStringList{"Family"});
    struct Row {
        const char* name;
        QString file;
        QString title;
    };
    const std::vector<Row> rows{
        {"a calendar in an account", "home/Work/work.ics", "Work"},
        {"an account with a calendar", "synced/Team/team.ics", "Team"},
        {"a calendar beside the accounts", "Loose/loose.ics", "Loose"},
    };
    QStringList expected{"Family"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy changed(store_.get(), &CalendarStore::changed);
        putFile(root() + u'/' + row.file, event(row.title.toUtf8()));
        ASSERT_TRUE(changed.wait(5000));
        expected.append(row.title);
        expected.sort();
        EXPECT_EQ(titles(), expected);
    }
}

// Points the store at one root after another and checks the reason it gives, the access state that
// follows from it, whether calendars are listed, and the line in the log. Links count by where
// they lead, so a link to "/" is a system folder as well.
TEST_F(StoreRootTest, TheStoreSaysWhyTheRootCannotBeReadAndLogsItOnce)
{
    using Problem = CalendarStore::AccessProblem;
    using Status = CalendarStore::RootAccess;
    struct Row {
        const char* name;
        std::function<QString()> make; // the root
        Problem problem;
        // The end of the expected log line, or empty when nothing should be logged.
        QString logged;
    };
    const auto link = [this](const QString& target) {
        // Named after the target: "/proc/self" gives "self-link", and "/", which has no file name,
        // gives "-link".
        const QString path = rootDir_.filePath(QFileInfo(target).fileName() + QStringLiteral("-link"));
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    std::vector<Row> rows{
        {"missing", [this] { return rootDir_.filePath("gone"); }, Problem::Missing, "is missing"},
        {"a plain file", [this] { putFile(rootDir_.filePath("plain"), "x"); return rootDir_.filePath("plain"); },
         Problem::NotAFolder, "is not a folder"},
        {"the file system's root", [] { return QStringLiteral("/"); }, Problem::SystemFolder, "is a system folder"},
        {"a link to the root", [&, this] { return link("/"); }, Problem::SystemFolder, "is a system folder"},
        {"a link into /proc", [&, this] { return link("/proc/self"); }, Problem::SystemFolder, "is a system folder"},
        {"/sys", [] { return QStringLiteral("/sys"); }, Problem::SystemFolder, "is a system folder"},
        {"a device", [] { return QStringLiteral("/dev/null"); }, Problem::SystemFolder, "is a system folder"},
        {"readable", [this] { put("home/Family/.keep", ""); return root(); }, Problem::None, ""},
    };
    if (geteuid() != 0) { // folder modes do not bind the superuser
        rows.push_back({"unreadable", [this] {
                            QDir().mkpath(rootDir_.filePath("locked"));
                            // Leaves the owner only the right to write, so the folder exists but
                            // cannot be listed.
                            QFile::setPermissions(rootDir_.filePath("locked"), QFile::WriteOwner);
                            return rootDir_.filePath("locked");
                        }, Problem::Unreadable, "cannot be read"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString chosen = row.make();
        defaults_.setValue(QStringLiteral("calendarRoot"), chosen);
        EXPECT_EQ(store_->accessProblem(), row.problem);
        // Three states for the five reasons: only a missing root is NoRoot, and a plain file, a
        // system folder or a locked folder all count as Unreadable.
        const Status status = row.problem == Problem::None ? Status::Readable
            : row.problem == Problem::Missing                 ? Status::NoRoot
                                                              : Status::Unreadable;
        EXPECT_EQ(store_->rootAccess(), status);
        EXPECT_EQ(store_->calendars().empty(), row.problem != Problem::None);

        // Looks again at every change beside the root, but says each problem once.
        putFile(rootDir_.filePath("beside"), "x");
        // Serves only to run the event loop for a while, so the store can react to the file beside
        // the root and would have its chance to log a second time.
        QSignalSpy(store_.get(), &CalendarStore::changed).wait(300);
        const QString line = QStringLiteral("calendar folder %1 %2").arg(QDir::cleanPath(chosen), row.logged);
        EXPECT_EQ(row.logged.isEmpty() ? 0 : logLines().count(line), row.logged.isEmpty() ? 0 : 1) << line.toStdString();
        // Goes back to the usual root, so the next row is a change of root again.
        defaults_.setValue(QStringLiteral("calendarRoot"), root());
    }
}

// Puts links to system folders directly under the root and inside an account. None of them may
// turn up as a calendar or as an account.
TEST_F(StoreRootTest, ListingNeverFollowsALinkIntoTheSystemsFolders)
{
    put("home/Family/family.ics", event("Family"));
    ASSERT_TRUE(QFile::link("/", root() + "/everything"));
    ASSERT_TRUE(QFile::link("/proc", root() + "/home/proc"));
    ASSERT_TRUE(QFile::link("/dev", root() + "/devices"));
    QStringList identifiers;
    for (const VdirCalendar& calendar : store_->calendars())
        identifiers.append(calendar.calendarPath);
    EXPECT_EQ(identifiers, QStringList{"home/Family"});
    ASSERT_EQ(store_->sources().size(), 1u);
    // With one source in all, neither "everything" nor "devices" has become an account.
    EXPECT_EQ(store_->sources()[0].accountFolder, "home");
}

} // namespace
