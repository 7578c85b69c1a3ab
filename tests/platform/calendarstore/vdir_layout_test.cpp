/*
 * Checks how folders below a store's root turn into accounts and calendars, and when the store
 * refuses to read or write. The tests lay out files with put() below root(), then ask store_ for
 * its access state, sources and calendars, so what they check is the store's reading of the disk.
 * Writes are tried through save() with calendars that must be refused.
 */
#include "store_fixture.h"

#include "platform/calendarstore/store_error.h"

#include <unistd.h>

namespace {

using Status = CalendarStore::RootAccess;

class VdirLayoutTest : public StoreFixture {};

// Keeps the order the store returned, so comparing with a list checks sorting as well as
// membership.
QStringList identifiers(const std::vector<VdirCalendar>& calendars)
{
    QStringList found;
    for (const auto& calendar : calendars)
        found.append(calendar.calendarPath);
    return found;
}

TEST_F(VdirLayoutTest, AskingForAccessMakesALocalAccountWithOneCalendar)
{
    // Before access is asked for there is no root, which is a state of its own and not the same as
    // an unreadable one.
    EXPECT_EQ(store_->rootAccess(), Status::NoRoot);
    EXPECT_TRUE(store_->calendars().empty());

    EXPECT_TRUE(store_->requestAccess());

    EXPECT_EQ(store_->rootAccess(), Status::Readable);
    // Stops the test on a wrong count, since indexing an empty vector below would be undefined.
    ASSERT_EQ(store_->sources().size(), 1u);
    EXPECT_EQ(store_->sources()[0].type, VdirAccount::Type::Local);
    const auto calendars = store_->calendars();
    ASSERT_EQ(calendars.size(), 1u);
    EXPECT_EQ(calendars[0].title, "Calendar");
    EXPECT_TRUE(calendars[0].writable);
    EXPECT_EQ(store_->calendarForNewEvents(), calendars[0]);
}

TEST_F(VdirLayoutTest, ARootThatCannotBeReadIsDenied)
{
    // Opening for writing creates the file, which then occupies the path where the folder should
    // be. Access cannot be gained, and asking for events gives an empty list instead of throwing.
    QFile plain(root()); // the root is a plain file
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(store_->rootAccess(), Status::Unreadable);
    EXPECT_FALSE(store_->requestAccess());
    EXPECT_TRUE(store_->events(Date(0), Date(1e9)).empty());
}

TEST_F(VdirLayoutTest, FoldersBecomeAccountsAndCalendarsByWhatTheyHold)
{
    // A displayname in the root titles the account for calendars lying directly below it; the
    // trailing newline is dropped.
    put("displayname", "Mine\n");
    put("personal/a.ics", calendarText(""));
    put("work/personal/b.ics", calendarText(""));
    put("work/personal/displayname", "Work things");
    put("work/personal/color", "#ff0000\n");
    put("work/team/.keep", "");
    put(".stversions/old/c.ics", calendarText(""));

    const auto calendars = store_->calendars();
    // "personal" holds an .ics file and is a calendar, while "work" holds folders and becomes an
    // account. "work/team" counts although it has no events, and the dot folder is skipped.
    EXPECT_EQ(identifiers(calendars), QStringList({"personal", "work/personal", "work/team"}));
    EXPECT_EQ(calendars[0].source.title, "Mine");
    EXPECT_EQ(calendars[0].title, "personal");
    EXPECT_EQ(calendars[1].title, "Work things");
    EXPECT_EQ(calendars[1].color, "#ff0000");
    EXPECT_EQ(calendars[1].source.title, "work");
    EXPECT_EQ(calendars[1].source.type, VdirAccount::Type::CalDAV);
    ASSERT_EQ(store_->sources().size(), 2u);

    // Identifiers name listed calendars only; they are never paths.
    EXPECT_FALSE(store_->calendar("work/../personal"));
    // An account's folder is not a calendar, so its name finds nothing.
    EXPECT_FALSE(store_->calendar("work"));
    VdirEvent event;
    event.calendar.calendarPath = "../outside";
    EXPECT_THROW(store_->save(event, CalendarStore::Span::ThisEvent), CalendarStoreError);
    EXPECT_FALSE(QFileInfo::exists(rootDir_.filePath("outside")));
}

TEST_F(VdirLayoutTest, CalendarsDirectlyInAnUnnamedRootShowUnderTheAccountTheFirstRunMade)
{
    ASSERT_TRUE(store_->requestAccess());
    put("personal/a.ics", calendarText(""));

    const auto calendars = store_->calendars();
    // The root's own calendars come before those of the account folder, although "local" sorts
    // before "personal".
    ASSERT_EQ(identifiers(calendars), QStringList({"personal", "local/Calendar"}));
    EXPECT_EQ(calendars[0].source.title, "On This Computer");
    EXPECT_EQ(calendars[1].source.title, "On This Computer");
}

TEST_F(VdirLayoutTest, AReadOnlyCalendarRefusesWrites)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder modes do not bind the superuser";
    put("shared/a.ics", calendarText(""));
    // Read and execute let the store list and enter the folder, so the calendar is still found but
    // not writable.
    QFile::setPermissions(root() + "/shared", QFile::ReadOwner | QFile::ExeOwner);
    const auto calendar = store_->calendar("shared");
    ASSERT_TRUE(calendar);
    EXPECT_FALSE(calendar->writable);
    VdirEvent event;
    event.calendar = *calendar;
    EXPECT_THROW(store_->save(event, CalendarStore::Span::ThisEvent), CalendarStoreError);
    // Deleting a.ics needs write permission on its folder, so the mode is put back before the
    // fixture is torn down.
    QFile::setPermissions(root() + "/shared", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
