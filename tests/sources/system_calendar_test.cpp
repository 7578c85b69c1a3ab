/*
 * Writes small iCalendar files into the test's calendar folder, reads March 2026 through the
 * system-calendar adapter, and checks the events that come back. Further tests pass such an event
 * back to find, update, remove or duplicate it, then read again or compare the files' bytes to see
 * what changed. An event is a snapshot: the adapter has to trace it to its stored entry by
 * identifiers, start, calendar and title. Much of the code therefore deals with entries that look
 * alike, such as one UID in two files or two entries with no UID at all.
 */
#include "system_fixture.h"

#include "base/kelvoy_error.h"

namespace {

class SystemCalendarTest : public SystemFixture {
protected:
    // Asks the adapter again on each call, so a test that has changed something sees the change.
    // Events fetched earlier keep their old values.
    [[nodiscard]] QList<CalEvent> march() const
    {
        return system_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
    }
};

TEST_F(SystemCalendarTest, EventsConvertFieldByField)
{
    // The adapter needs the user's own addresses to tell which attendee is the user; isSelf and
    // myResponse below depend on this setting.
    defaults_.setStringList("ownAddresses", {"me@example.com"});
    put("acct/work/a.ics",
        "BEGIN:VEVENT\nUID:weekly\nDTSTART;TZID=Europe/Berlin:20260302T100000\nDURATION:PT1H\n"
        "SUMMARY:Sync\nRRULE:FREQ=WEEKLY;COUNT=2\n"
        "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.com\n"
        "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\nATTENDEE:MAILTO:bo@example.com\nEND:VEVENT\n");
    put("acct/work/b.ics", "BEGIN:VEVENT\nUID:single\nDTSTART:20260303T090000Z\nEND:VEVENT\n"
                           "BEGIN:VEVENT\nUID:empty\nDTSTART:20260304T090000Z\nSUMMARY:\n"
                           "ORGANIZER:mailto:boss@example.com\n"
                           "ATTENDEE;PARTSTAT=DELEGATED:mailto:me@example.com\nEND:VEVENT\n");
    put("acct/displayname", "Work account");

    // Events come file by file, not by start: the weekly series gives 2 and 9 March as the first
    // two, ahead of the entry for 3 March in b.ics.
    const auto events = march();
    ASSERT_EQ(events.size(), 4);
    const CalEvent& first = events[0];
    const CalEvent& second = events[1];
    // The identifier is "a:", the UID and the start in Unix seconds. 10:00 in Berlin on 2 March is
    // 09:00 UTC, so this one reads a:weekly:1772442000.
    EXPECT_EQ(first->id, "a:weekly:" + QString::number(berlin().date(2026, 3, 2, 10).unixSeconds()));
    EXPECT_EQ(second->iCalUID, "weekly");
    // section(':', 0, -2) cuts off the last field, the start. What is left, a:weekly, is the same
    // for both occurrences, and the start alone tells them apart.
    EXPECT_EQ(first->id.section(':', 0, -2), second->id.section(':', 0, -2));
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->repeats, true);
    // The calendar's identifier is its path below the root behind "a:", and its name is the last
    // folder of that path. The account's name comes from the displayname file one folder up.
    EXPECT_EQ(first->calendarID, "a:acct/work");
    EXPECT_EQ(first->calendarName, "work");
    EXPECT_EQ(first->account, "Work account");
    EXPECT_EQ(first->source, CalEvent::Source::system);
    ASSERT_EQ(first->people.size(), 3);
    EXPECT_EQ(first->people[0], (CalEvent::Person{"Ann", "ann@example.com", false, "accepted"}));
    EXPECT_TRUE(first->people[1].isSelf);
    EXPECT_FALSE(first->people[2].email) << "the mail prefix is matched exactly";
    EXPECT_EQ(first->myResponse, "needsAction");
    EXPECT_FALSE(first->organizerSelf);

    const CalEvent& untitled = events[2];
    // A missing SUMMARY gets the placeholder title, while the entry with an empty SUMMARY,
    // events[3], keeps its empty title.
    EXPECT_EQ(untitled->title, "(No title)");
    EXPECT_EQ(untitled->repeats, false);
    EXPECT_TRUE(untitled->people.isEmpty());
    EXPECT_FALSE(untitled->myResponse);
    EXPECT_EQ(events[3]->title, "");
    EXPECT_FALSE(events[3]->myResponse) << "a delegated answer has no text";
}

TEST_F(SystemCalendarTest, IdentifiersTruncateTheStartTowardZero)
{
    VdirEvent event;
    event.uid = "x";
    event.startDate = Date::fromUnix(1.9);
    EXPECT_EQ(SystemCalendar::identifier(event), "a:x:1");
    // Rounding down would give -2 here; cutting off the fraction gives -1, just as 1.9 gives 1.
    event.startDate = Date::fromUnix(-1.5);
    EXPECT_EQ(SystemCalendar::identifier(event), "a:x:-1");
    event.uid.reset();
    event.fileId = "c/f.ics";
    EXPECT_EQ(SystemCalendar::identifier(event), "a:c/f.ics:-1");
    // The key falls back from the UID to the file's identifier. With neither of them left, each
    // call makes a new key, so such an event cannot be recognised by its identifier later.
    event.fileId.reset();
    EXPECT_NE(SystemCalendar::identifier(event), SystemCalendar::identifier(event)) << "a fresh key each time";
}

TEST_F(SystemCalendarTest, FindingTheStoredEventBehindOne)
{
    put("c/a.ics", "BEGIN:VEVENT\nUID:talk\nDTSTART:20260303T090000Z\nDURATION:PT1H\nSUMMARY:Talk\nEND:VEVENT\n");
    // This entry has the same start as the talk, so a lookup that went by time alone could return
    // the wrong one.
    put("d/b.ics", "BEGIN:VEVENT\nUID:other\nDTSTART:20260303T090000Z\nDURATION:PT1H\nSUMMARY:Other\nEND:VEVENT\n");
    const CalEvent talk = march().at(0);
    ASSERT_EQ(talk->title, "Talk");

    CalEvent renamed = talk;
    renamed.edit().title = "Renamed elsewhere";
    EXPECT_TRUE(system_->find(renamed)) << "same UID and start";

    // The start has to match: one minute off is enough to lose the event, although its UID, title
    // and calendar still agree.
    CalEvent moved = talk;
    moved.edit().start = moved->start + 60;
    EXPECT_FALSE(system_->find(moved));

    CalEvent lostCalendar = talk;
    lostCalendar.edit().calendarID = "a:gone";
    EXPECT_EQ(system_->find(lostCalendar)->uid, "talk") << "every calendar is searched";

    // Each variant starts from talk and changes one field. With the UID gone, the title and the
    // unchanged start still lead to the entry.
    CalEvent newUid = talk;
    newUid.edit().iCalUID = "changed";
    EXPECT_EQ(system_->find(newUid)->uid, "talk") << "found again by title";

    CalEvent google = talk;
    google.edit().source = CalEvent::Source::google;
    EXPECT_FALSE(system_->find(google));

    // The link opens the calendar's folder, not the file that holds the event.
    EXPECT_EQ(system_->link(talk), QUrl::fromLocalFile(root() + "/c"));
    EXPECT_EQ(system_->home(), QUrl::fromLocalFile(root()));
}

TEST_F(SystemCalendarTest, WithoutAccessNothingIsReadOrFound)
{
    put("c/a.ics", "BEGIN:VEVENT\nUID:talk\nDTSTART:20260303T090000Z\nSUMMARY:Talk\nEND:VEVENT\n");
    // Fetched while the folder is still readable, so the later calls get an event that was once
    // real and fail for lack of access alone.
    const CalEvent talk = march().at(0);
    // A plain file takes the place of the root folder. The folder has to go first, because a file
    // cannot be created where a folder stands.
    QDir(root()).removeRecursively();
    QFile plain(root());
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_TRUE(march().isEmpty());
    EXPECT_FALSE(system_->find(talk));
    EXPECT_FALSE(grant());
    EXPECT_THROW(system_->update(talk, "x", talk->start, talk->end, false), KelvoyError);
}

TEST_F(SystemCalendarTest, DuplicatesLandInTheSameCalendarOrTheDefaultOne)
{
    ASSERT_TRUE(grant());
    put("c/a.ics", "BEGIN:VEVENT\nUID:talk\nDTSTART:20260303T090000Z\nDURATION:PT1H\nSUMMARY:Talk\n"
                   "LOCATION:Hall\nURL:not a url\nRRULE:FREQ=DAILY;COUNT=2\nEND:VEVENT\n");
    const CalEvent talk = march().at(0);
    // The copy lands two hours later in the same calendar. It keeps the title and location but
    // neither the recurrence rule nor the URL, as the "once" and "-" in the expected list show.
    system_->duplicate(talk, talk->start + 7200, talk->end + 7200);
    // The calendar a:gone does not exist, so this copy goes to local/Calendar instead of failing.
    CalEvent elsewhere = talk;
    elsewhere.edit().calendarID = "a:gone";
    system_->duplicate(elsewhere, talk->start + 3600, talk->end + 3600);

    const auto events = march();
    ASSERT_EQ(events.size(), 4);
    QStringList seen;
    for (const auto& e : events)
        seen.append(e->calendarID + " " + e->title + " " + QString::number(e->start - talk->start) + " "
                    + (e->repeats == true ? "repeats" : "once") + " " + e->location.value_or("-") + " "
                    + e->url.value_or("-"));
    // Sorting makes the check independent of the order of files and calendars. The offsets sort as
    // text; 0 and 86400 are the two days of the original series.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"a:c Talk 0 repeats Hall not a url", "a:c Talk 7200 once Hall -",
                                 "a:c Talk 86400 repeats Hall not a url", "a:local/Calendar Talk 3600 once Hall -"}));
}

} // namespace

namespace {

// Returns an empty array when the file cannot be opened, the same as for an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(SystemCalendarTest, AnInvitationCopiedIntoTwoCalendarsChangesOnlyWhereItWasEdited)
{
    const QByteArray invitation = "BEGIN:VEVENT\nUID:invite\nDTSTART:20260303T090000Z\nDURATION:PT1H\n"
                                  "SUMMARY:Review\nEND:VEVENT\n";
    put("acct/home/a.ics", invitation);
    put("acct/work/b.ics", invitation);
    // The baseline is read back from disk instead of taken from the string above, so it holds
    // whatever put() really wrote.
    const QByteArray untouched = bytesOf(root() + "/acct/home/a.ics");
    const auto events = march();
    ASSERT_EQ(events.size(), 2);
    const auto work = std::find_if(events.begin(), events.end(), [](const CalEvent& e) {
        return e->calendarID == "a:acct/work";
    });
    ASSERT_NE(work, events.end());

    system_->update(*work, "Review, moved", (*work)->start + 3600, (*work)->end + 3600, false);
    EXPECT_EQ(bytesOf(root() + "/acct/home/a.ics"), untouched);
    // iCalendar text escapes a comma with a backslash, so the stored title is not the plain one.
    EXPECT_TRUE(bytesOf(root() + "/acct/work/b.ics").contains("Review\\, moved"));
    // Picks whichever of the two events is not in acct/home, so the test does not depend on the
    // order of the calendars. The event is fetched again because the update has changed its title
    // and start.
    system_->remove(march().at(0)->calendarID == "a:acct/home" ? march().at(1) : march().at(0), false);
    EXPECT_EQ(bytesOf(root() + "/acct/home/a.ics"), untouched);
    EXPECT_EQ(march().size(), 1);
}

TEST_F(SystemCalendarTest, EventsWithoutAUidKeepTheirIdentifiersAndOccurrencesShareTheirPeople)
{
    put("c/f.ics", "BEGIN:VEVENT\nDTSTART:20260303T090000Z\nSUMMARY:One\nEND:VEVENT\n"
                   "BEGIN:VEVENT\nDTSTART:20260303T090000Z\nSUMMARY:Two\nEND:VEVENT\n"
                   "BEGIN:VEVENT\nUID:s\nDTSTART:20260302T090000Z\nSUMMARY:Daily\nRRULE:FREQ=DAILY;COUNT=5\n"
                   "ATTENDEE:mailto:a@example.com\nATTENDEE:mailto:b@example.com\nEND:VEVENT\n");
    QStringList ids;
    for (const CalEvent& event : march())
        ids.append(event->id);
    ids.sort();
    // removeDuplicates() returns how many entries it dropped, so 0 means that the identifiers were
    // all different.
    EXPECT_EQ(ids.removeDuplicates(), 0);
    // 10:00 in Berlin is the 09:00 UTC that both entries without a UID start at. With the same
    // file and start, the "#1" behind the file name is what tells the second from the first.
    const QString at = ":" + QString::number(berlin().date(2026, 3, 3, 10).unixSeconds());
    EXPECT_TRUE(ids.contains("a:c/f.ics" + at));
    EXPECT_TRUE(ids.contains("a:c/f.ics#1" + at));

    const auto events = march();
    const auto two = std::find_if(events.begin(), events.end(), [](const CalEvent& e) { return e->title == "Two"; });
    ASSERT_NE(two, events.end());
    ASSERT_TRUE(system_->find(*two));
    EXPECT_EQ(system_->find(*two)->title, "Two");
    // Both entries sit in one file with the same start, so the update has to hit the second one
    // and leave the title "One" in place.
    system_->update(*two, "Two, renamed", (*two)->start, (*two)->end, false);
    QStringList titles;
    // Set at the first Daily occurrence and compared within this loop alone, while the list that
    // march() returned is still alive. After the loop it may point to freed memory.
    const CalEvent::Person* shared = nullptr;
    for (const CalEvent& event : march()) {
        titles.append(event->title);
        if (event->title != "Daily")
            continue;
        EXPECT_EQ(event->people.size(), 2);
        if (!shared)
            shared = event->people.constData();
        // Equal addresses mean that the occurrences share one implicitly shared list. Comparing
        // the contents would not show that, since separate copies would be equal too.
        EXPECT_EQ(event->people.constData(), shared) << "one list for the whole series";
    }
    EXPECT_TRUE(titles.contains("One"));
    EXPECT_TRUE(titles.contains("Two, renamed"));
}

// Puts 700 entries into one file and expects each at its own index, so a single lost or swapped
// event shows up as a wrong title. The own address is set before reading, so the answer is checked
// for each event as well.
TEST_F(SystemCalendarTest, ManyEventsConvertInTheFilesOrder)
{
    QByteArray text;
    for (int i = 0; i < 700; ++i) {
        const QString start = QStringLiteral("202603%1T%2%300Z")
                                  .arg(2 + i / 100, 2, 10, QLatin1Char('0'))
                                  .arg(8 + i % 100 / 10, 2, 10, QLatin1Char('0'))
                                  .arg(i % 10 * 5, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("BEGIN:VEVENT\nUID:e%1\nDTSTART:%2\nSUMMARY:Event %1\n"
                               "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com\nEND:VEVENT\n")
                    .arg(i)
                    .arg(start)
                    .toUtf8();
    }
    defaults_.setStringList("ownAddresses", {"me@example.com"});
    put("c/many.ics", text);

    const auto events = march();
    ASSERT_EQ(events.size(), 700);
    for (int i = 0; i < 700; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]->title, QStringLiteral("Event %1").arg(i));
        EXPECT_EQ(events[i]->myResponse, "accepted");
    }
}

// In each row two occurrences share both UID and start, so these two values cannot tell which one
// is meant. The row's edit has to reach the named one and leave its twin as it was.
TEST_F(SystemCalendarTest, OccurrencesThatShareAUidAndAStartEachChangeAlone)
{
    const QByteArray daily = "BEGIN:VEVENT\nUID:s\nDTSTART:20260302T090000Z\nDURATION:PT1H\nSUMMARY:Daily\n"
                             "RRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\n";
    const auto review = [](const QByteArray& title) {
        return "BEGIN:VEVENT\nUID:invite\nDTSTART:20260303T090000Z\nDURATION:PT1H\nSUMMARY:" + title + "\nEND:VEVENT\n";
    };
    struct Row {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> files;
        QString edited;
        QStringList after; // each occurrence's file and title, sorted
    };
    // In the first row the changes to 3 and 4 March both move to 12:00 UTC on 4 March, leaving one
    // plain Daily. In the second, RECURRENCE-ID names 10:00 while the series runs at 09:00, so the
    // entry replaces nothing and adds a fourth event beside the three.
    const Row rows[] = {
        {"two changed occurrences moved onto one start",
         {{"c/s.ics", daily
                          + "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20260303T090000Z\nDTSTART:20260304T120000Z\n"
                            "DURATION:PT1H\nSUMMARY:A\nEND:VEVENT\n"
                            "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20260304T090000Z\nDTSTART:20260304T120000Z\n"
                            "DURATION:PT1H\nSUMMARY:B\nEND:VEVENT\n"}},
         "B",
         {"c/s.ics A", "c/s.ics B, edited", "c/s.ics Daily"}},
        {"a change naming no occurrence, moved onto one",
         {{"c/t.ics", daily
                          + "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20260303T100000Z\nDTSTART:20260302T090000Z\n"
                            "DURATION:PT1H\nSUMMARY:Stray\nEND:VEVENT\n"}},
         "Stray",
         {"c/t.ics Daily", "c/t.ics Daily", "c/t.ics Daily", "c/t.ics Stray, edited"}},
        {"one UID in two files of a calendar",
         {{"c/a.ics", review("First")}, {"c/b.ics", review("Second")}},
         "Second",
         {"c/a.ics First", "c/b.ics Second, edited"}},
        {"one UID in two calendars",
         {{"c/a.ics", review("First")}, {"d/b.ics", review("Second")}},
         "Second",
         {"c/a.ics First", "d/b.ics Second, edited"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the files of the row before, whose events would otherwise be read along with this
        // row's.
        QDir(root()).removeRecursively();
        for (const auto& [path, text] : row.files)
            put(path, text);
        const auto events = march();
        QStringList ids;
        for (const CalEvent& event : events)
            ids.append(event->id);
        // The lookup by title below would not notice two events with one identifier, so this is
        // checked apart. The joined list names the clash when it fails.
        EXPECT_EQ(ids.removeDuplicates(), 0) << ids.join(u' ').toStdString();
        const auto edited = std::find_if(events.begin(), events.end(),
                                         [&](const CalEvent& e) { return e->title == row.edited; });
        ASSERT_NE(edited, events.end());

        // Start and end stay the same, so the twins still collide after the edit and the title
        // alone shows which entry was written.
        system_->update(*edited, row.edited + ", edited", (*edited)->start, (*edited)->end, false);
        QStringList after;
        // Reads from the store, not the adapter, because its events name the file they come from.
        // That shows an edit that landed in the wrong file even if the titles look right.
        for (const VdirEvent& event : system_->store().events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1)))
            after.append(event.fileId.value_or("-") + u' ' + event.title.value_or("-"));
        after.sort();
        EXPECT_EQ(after, row.after);
    }
}
