/*
 * Drives CalendarStore through saves and removals on a calendar in a temporary folder, then checks
 * the result twice: through what the store reads back and through the bytes of the .ics files.
 * Most tests follow one path: put a hand-written file or save a new event, take an event from
 * march(), change its fields, and hand it back to save or remove with a span. The event taken from
 * a read says which item or occurrence is meant, so tests read again before the next edit. Other
 * tests fill the disk to see that failed edits leave no trace, or wait for the store's changed
 * signal.
 */
#include "store_fixture.h"

#include "platform/calendarstore/store_error.h"
#include "support/full_disk.h"

#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>

#include <functional>

namespace {

using Span = CalendarStore::Span;

// Every file of the calendar, by name, with what it holds.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    // The map is ordered by name, so two snapshots are equal exactly when the same names hold the
    // same bytes. Hidden files are not listed here, while files() does list them.
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + u'/' + name);
        contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return contents;
}

// Gives each test the calendar for new events, a way to its folder on disk, and a reading of March
// 2026 in Berlin time. Tests count on march() listing events in order of start when they pick one
// by its place.
class StoreEditsTest : public StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store_->requestAccess());
        calendar_ = *store_->calendarForNewEvents();
    }

    // The calendar's path is relative to the root, which is why put() takes the same path without
    // root().
    [[nodiscard]] QString folder() const { return root() + "/" + calendar_.calendarPath; }
    // Hidden files count too, so a dotfile left behind by a save would make the size and name
    // checks fail.
    [[nodiscard]] QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    [[nodiscard]] std::vector<VdirEvent> march() const
    {
        // Reads the store afresh at each call, so an event taken before an edit still holds the
        // old values. Repeating events come back as one entry for each occurrence.
        return store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
    }

    // Each of March's events as its title and day of the month.
    [[nodiscard]] QStringList marchDays() const
    {
        // The day is taken in Berlin, so an all-day event starting at Berlin midnight on 2 March
        // gives "2", not the 1 it would be in UTC.
        QStringList seen;
        for (const auto& event : march())
            seen.append(event.title.value_or("") + " " + QString::number(berlin().components(event.startDate).day));
        return seen;
    }

    [[nodiscard]] VdirEvent hourAt9(const QString& title) const
    {
        // Leaves uid and fileId unset, which makes a save create a new item.
        VdirEvent event;
        event.title = title;
        event.startDate = berlin().date(2026, 3, 3, 9);
        event.endDate = event.startDate + 3600;
        event.calendar = calendar_;
        return event;
    }

    // Puts "Gym", a weekly series of three Mondays from 2 March, 9:00, in the calendar; what
    // the calendar's files then hold.
    QMap<QString, QByteArray> putGym() const
    {
        // COUNT=3 gives 2, 9 and 16 March, which march() returns as at(0), at(1) and at(2).
        put(calendar_.calendarPath + "/gym.ics",
            calendarText("BEGIN:VEVENT\nUID:w\nDTSTART;TZID=Europe/Berlin:20260302T090000\nDURATION:PT1H\n"
                         "SUMMARY:Gym\nRRULE:FREQ=WEEKLY;COUNT=3\nEND:VEVENT\n"));
        return contentsOf(folder());
    }

    VdirCalendar calendar_;
};

TEST_F(StoreEditsTest, ANewEventReadsBackAsItWasWritten)
{
    // The values are ones that a careless writer would damage: a comma and a semicolon, which
    // iCalendar text escapes, a line break in the notes, and a "=" in the address.
    VdirEvent timed;
    timed.title = "Review";
    timed.startDate = berlin().date(2026, 3, 3, 9, 30);
    timed.endDate = berlin().date(2026, 3, 3, 10, 15);
    timed.location = "Room 4, second floor; east";
    timed.notes = "Bring the numbers\nand the slides";
    timed.url = "https://example.com/review?id=1";
    // The zone differs from the one the times were built in. 9:30 in Berlin on 3 March is 3:30 in
    // New York, and the read must give back both the same instant and this zone.
    timed.timeZone = QTimeZone("America/New_York");
    // A slash could not stand in a file name, so this UID shows that the name of the file is not
    // taken from it.
    timed.uid = "odd/uid with spaces";
    timed.calendar = calendar_;
    VdirEvent day;
    // A title that is set but empty, as opposed to one that is not set at all.
    day.title = QString();
    day.isAllDay = true;
    day.startDate = berlin().date(2026, 3, 5);
    // An all-day end is the midnight after the last day: this event covers 5 and 6 March.
    day.endDate = berlin().date(2026, 3, 7);
    day.calendar = calendar_;

    store_->save(timed, Span::ThisEvent);
    store_->save(day, Span::ThisEvent);

    // The 36 characters of a UUID in capitals, without braces. Both files must match, the one with
    // the odd UID included.
    const QRegularExpression uuidName("^[0-9A-F-]{36}\\.ics$");
    ASSERT_EQ(files().size(), 2);
    for (const QString& name : files())
        EXPECT_TRUE(uuidName.match(name).hasMatch()) << name.toStdString();
    const auto events = march();
    ASSERT_EQ(events.size(), 2u);
    // Picks the two apart by start, so the comparison does not hang on the order of the read.
    const auto& readTimed = events[0].startDate == timed.startDate ? events[0] : events[1];
    const auto& readDay = events[0].startDate == timed.startDate ? events[1] : events[0];
    EXPECT_EQ(readTimed, timed);
    EXPECT_EQ(readDay, day);
}

TEST_F(StoreEditsTest, ChangesKeepWhatKelvoyDoesNotEdit)
{
    // The category and the alarm are the parts to be kept. The length is given as DURATION, not as
    // an end, so a later end has to replace what the file says about it.
    put(calendar_.calendarPath + "/other.ics", calendarText(
        "BEGIN:VEVENT\nUID:kept\nDTSTART;TZID=Europe/Berlin:20260303T100000\nDURATION:PT1H\nSUMMARY:Old\n"
        "CATEGORIES:Work\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\nDESCRIPTION:x\nEND:VALARM\nEND:VEVENT\n"));
    auto event = march().at(0);
    event.title = "New";
    event.endDate = event.endDate + 1800;
    store_->save(event, Span::ThisEvent);

    QFile file(folder() + "/other.ics");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("CATEGORIES:Work"));
    EXPECT_TRUE(text.contains("BEGIN:VALARM"));
    EXPECT_TRUE(text.contains("SUMMARY:New"));
    const auto again = march();
    ASSERT_EQ(again.size(), 1u);
    // One hour from DURATION plus the added 1800 seconds is 5400. An end that was not written
    // would still read as 3600.
    EXPECT_EQ(again[0].endDate - again[0].startDate, 5400.0);
    EXPECT_EQ(files(), QStringList({"other.ics"})) << "no temporary file is left";
}

TEST_F(StoreEditsTest, TitlesKeepTheSpacesAtTheirEnds)
{
    // The first event is never edited. It shares the file with the second, so saving the second
    // rewrites the file around it.
    put(calendar_.calendarPath + "/other.ics",
        calendarText("BEGIN:VEVENT\nUID:kept\nDTSTART:20260303T100000Z\nSUMMARY: Kept \nEND:VEVENT\n"
                     "BEGIN:VEVENT\nUID:edited\nDTSTART:20260304T100000Z\nSUMMARY:Old\nEND:VEVENT\n"));
    auto edited = march().at(1);
    // A tab in front and two spaces behind must both survive the write and the next read.
    edited.title = "\tNew  ";
    store_->save(edited, Span::ThisEvent);

    QStringList titles;
    for (const VdirEvent& event : march())
        titles.append(event.title.value_or("-"));
    EXPECT_EQ(titles, QStringList({" Kept ", "\tNew  "}));
    QFile file(folder() + "/other.ics");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // put() wrote LF line ends, so finding CRLF here shows that this line went through the rewrite
    // and kept its spaces.
    EXPECT_TRUE(file.readAll().contains("SUMMARY: Kept \r\n")) << "written as they are, for other programs";
}

TEST_F(StoreEditsTest, ADayMovedByOutlookChangesWhereItIsWritten)
{
    // The series has plain dates, while the changed day names its place as midnight in a Windows
    // zone name. Midnight GMT is 1:00 in Berlin, so it matches 9 March by its day and not by the
    // instant.
    put(calendar_.calendarPath + "/s.ics", calendarText(
        "BEGIN:VEVENT\nUID:s\nDTSTART;VALUE=DATE:20260302\nSUMMARY:Day\nRRULE:FREQ=WEEKLY;COUNT=3\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID;TZID=GMT Standard Time:20260309T000000\nDTSTART;VALUE=DATE:20260310\n"
        "SUMMARY:Moved\nEND:VEVENT\n"));
    // The read gives the 2nd, the moved day on the 10th and the 16th, so at(1) is the changed
    // occurrence, which still belongs to the place of the 9th.
    auto moved = march().at(1);
    moved.title = "Moved again";
    moved.startDate = berlin().date(2026, 3, 11);
    moved.endDate = berlin().date(2026, 3, 12);
    store_->save(moved, Span::ThisEvent);

    EXPECT_EQ(marchDays(), QStringList({"Day 2", "Moved again 11", "Day 16"}));
    QFile file(folder() + "/s.ics");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("RECURRENCE-ID"), 1) << "the day's own change, not a second one";
}

TEST_F(StoreEditsTest, RemovingTheLastEventOfAFileRemovesTheFile)
{
    VdirEvent event = hourAt9("Gone soon");
    store_->save(event, Span::ThisEvent);
    ASSERT_EQ(files().size(), 1);

    // The span makes no difference for an event that does not repeat: it goes as a whole, and its
    // file with it.
    store_->remove(march().at(0), Span::FutureEvents);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(march().empty());
    // The event still describes what was saved, but its file is gone, so removing it again must
    // throw and not pass silently.
    EXPECT_THROW(store_->remove(event, Span::ThisEvent), CalendarStoreError);
}

TEST_F(StoreEditsTest, AChangeFromTheFirstOccurrenceOnChangesTheWholeSeries)
{
    // The rule gives 2, 9 and 16 March, and EXDATE takes out the 9th.
    put(calendar_.calendarPath + "/s.ics", calendarText(
        "BEGIN:VEVENT\nUID:s\nDTSTART;VALUE=DATE:20260302\nSUMMARY:Bins\nRRULE:FREQ=WEEKLY;COUNT=3\n"
        "EXDATE;VALUE=DATE:20260309\nEND:VEVENT\n"));
    auto first = march().at(0);
    first.title = "Recycling";
    // The whole series shifts by one day, to 3, 10 and 17 March. The exception has to shift from
    // the 9th to the 10th with it; left on the 9th it would match nothing and the 10th would show
    // up.
    first.startDate = berlin().date(2026, 3, 3);
    first.endDate = berlin().date(2026, 3, 4);
    store_->save(first, Span::FutureEvents);

    EXPECT_EQ(marchDays(), QStringList({"Recycling 3", "Recycling 17"})) << "the removed day moves along";
    EXPECT_EQ(files().size(), 1) << "no second series";

    // One day of a day series changed on its own.
    auto third = march().at(1);
    // at(1) is 17 March, the third date of the rule, because the second one is removed.
    third.title = "Glass";
    store_->save(third, Span::ThisEvent);
    QStringList seen;
    for (const auto& event : march())
        seen.append(event.title.value_or(""));
    EXPECT_EQ(seen, QStringList({"Recycling", "Glass"}));

    // Looked up by UID over all dates: the series as written and its changed occurrence.
    const auto items = store_->eventsWithUid("s");
    // Two items and not one for each occurrence: the first is the series with its own start, the
    // second the day changed alone.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "Recycling");
    EXPECT_EQ(items[0].startDate, berlin().date(2026, 3, 3));
    EXPECT_EQ(items[1].title, "Glass");
    // A UID matches as a whole: "s" being the start of "s-other" is not enough.
    EXPECT_TRUE(store_->eventsWithUid("s-other").empty());
}

// Runs each kind of edit against a disk without room and expects the same error, the same bytes on
// disk and the same three occurrences each time. The rows share one disk and one series, so each
// row relies on the one before having changed nothing.
TEST_F(StoreEditsTest, AnEditOnAFullDiskFailsAndLeavesEveryFileAsItWas)
{
    FullDisk disk(folder());
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    // The series has to be written before the disk is filled, since put() needs room as well.
    const auto before = putGym();
    disk.fill();
    // Takes the event by value, so the shifted copy goes to save and the event that was read stays
    // as it was.
    const auto moved = [](VdirEvent event) {
        event.startDate += 3600;
        event.endDate += 3600;
        return event;
    };
    const struct Row {
        const char* name;
        // Each edit calls march() when it runs and not when the table is built, so it starts from
        // what the store holds after the rows before it.
        std::function<void()> edit;
    } rows[] = {
        {"a new event", [&] { VdirEvent event = hourAt9("Dentist"); store_->save(event, Span::ThisEvent); }},
        {"one day of a series moved", [&] { VdirEvent day = moved(march().at(1)); store_->save(day, Span::ThisEvent); }},
        {"the whole series moved", [&] { VdirEvent first = moved(march().at(0)); store_->save(first, Span::FutureEvents); }},
        {"a series moved from its second day", [&] { VdirEvent day = moved(march().at(1)); store_->save(day, Span::FutureEvents); }},
        {"one day of a series removed", [&] { store_->remove(march().at(1), Span::ThisEvent); }},
        {"a series ended after its first day", [&] { store_->remove(march().at(1), Span::FutureEvents); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.edit();
            // Records a failure without leaving the test, so the checks below still show what the
            // edit did to the files.
            ADD_FAILURE() << "the edit went through";
        } catch (const CalendarStoreError& error) {
            EXPECT_EQ(error.description(), "The calendar file couldn't be written.");
        }
        EXPECT_EQ(contentsOf(folder()), before);
        // The files alone are not enough: the store must not go on showing an edit that never
        // reached the disk.
        EXPECT_EQ(march().size(), 3u);
    }
}

// A change from the second day on takes two writes, one for the new series and one that cuts the
// old. Here the first has room and the second has not, so the new series' file has to be taken
// away again.
TEST_F(StoreEditsTest, ASplitWhoseOldSeriesCannotBeCutLeavesNoNewSeries)
{
    FullDisk disk(folder());
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    const auto before = putGym();
    disk.fill(1); // room for the new series' file, none for the old one's rewrite
    VdirEvent second = march().at(1);
    second.title = "Climbing";
    EXPECT_THROW(store_->save(second, Span::FutureEvents), CalendarStoreError);
    EXPECT_EQ(contentsOf(folder()), before);
    QStringList titles;
    for (const VdirEvent& event : march())
        titles.append(event.title.value_or("-"));
    // Any "Climbing" here would mean half a split; fewer than three "Gym" would mean that the old
    // series was cut.
    EXPECT_EQ(titles, QStringList({"Gym", "Gym", "Gym"}));
}

TEST_F(StoreEditsTest, WritesAndOutsideChangesAreAnnounced)
{
    // The spy is connected before the save. Its wait() counts only signals that arrive while it
    // runs the event loop, so the announcement has to come after save has returned.
    QSignalSpy changed(store_.get(), &CalendarStore::changed);
    VdirEvent event = hourAt9("Ping");
    store_->save(event, Span::ThisEvent);
    ASSERT_TRUE(changed.wait(2000));

    // Another program rewrites the file in place, keeping its size: the next read sees it.
    const QString path = folder() + "/" + event.fileId->section('/', -1);
    // The save filled in the event's fileId, whose last segment is the name of the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    // Both words have four letters, so the size stays the same and cannot tell the store that the
    // text differs.
    text.replace("SUMMARY:Ping", "SUMMARY:Pong");
    file.seek(0);
    file.write(text);
    file.close();
    // There is no wait before this read, so the event loop has not run since the write: the read
    // itself must notice the change.
    EXPECT_EQ(march().at(0).title, "Pong");

    // A calendar folder that appears is watched as well.
    changed.clear();
    put("local/Second/x.ics", calendarText(""));
    ASSERT_TRUE(changed.wait(2000));
    changed.clear();
    // The first file came together with its folder. A second one in the same folder is told only
    // if that folder is now watched too.
    put("local/Second/y.ics", calendarText(""));
    EXPECT_TRUE(changed.wait(2000));
}

} // namespace

namespace {

QByteArray fileText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives empty text, in which a search finds nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns a copy of the first event with this title, or nothing. Callers that dereference the
// result at once rely on the title being there.
std::optional<VdirEvent> titled(const std::vector<VdirEvent>& events, const QString& title)
{
    for (const VdirEvent& event : events) {
        if (event.title == title)
            return event;
    }
    return std::nullopt;
}

} // namespace

// Covers events that the UID cannot tell apart: two with none at all, and two revisions under one
// UID, of which the read shows the one with the higher SEQUENCE.
TEST_F(StoreEditsTest, EventsWithoutAUidAndRevisedEventsChangeAsRead)
{
    const QString path = folder() + "/shared.ics";
    put(calendar_.calendarPath + "/shared.ics", calendarText(
        "BEGIN:VEVENT\nDTSTART:20260302T100000Z\nSUMMARY:A\nEND:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART:20260302T110000Z\nSUMMARY:B\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:r\nSEQUENCE:1\nDTSTART:20260303T100000Z\nSUMMARY:Old\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:r\nSEQUENCE:2\nDTSTART:20260303T120000Z\nSUMMARY:Shown\nEND:VEVENT\n"));
    // Four items are in the file but three are read: A, B and Shown.
    ASSERT_EQ(march().size(), 3u);

    // Each edit starts from a new read, because the one before has rewritten the file they share.
    VdirEvent b = *titled(march(), "B");
    b.title = "B2";
    store_->save(b, Span::ThisEvent);
    VdirEvent shown = *titled(march(), "Shown");
    shown.title = "Shown2";
    store_->save(shown, Span::ThisEvent);
    store_->remove(*titled(march(), "A"), Span::ThisEvent);

    const QByteArray text = fileText(path);
    // The line end is part of the search, so only a title that is exactly "A" counts.
    EXPECT_FALSE(text.contains("SUMMARY:A\r\n"));
    EXPECT_TRUE(text.contains("SUMMARY:B2"));
    EXPECT_FALSE(text.contains("SUMMARY:Old")) << "the revision the read did not show goes";
    EXPECT_TRUE(text.contains("SUMMARY:Shown2"));
    QStringList titles;
    for (const VdirEvent& event : march())
        titles.append(*event.title);
    EXPECT_EQ(titles, QStringList({"B2", "Shown2"}));
}

// Saves a daily series and changes it in four steps, looking after each at the stamps and at
// SEQUENCE in the file. The steps build on each other: renaming leaves the number at 0, while a
// new time, a removed day and an earlier end raise it to 1, 2 and 3.
TEST_F(StoreEditsTest, ChangesAreStampedAndReschedulingRaisesTheSequence)
{
    VdirEvent series = hourAt9("Daily");
    RecurrenceRule daily;
    daily.frequency = RecurrenceRule::Frequency::Daily;
    // Six days, 3 to 8 March.
    daily.recurrenceEnd = RecurrenceRule::End{std::nullopt, 6};
    series.recurrenceRules = {daily};
    store_->save(series, Span::ThisEvent);
    // Taken once: the steps must go on writing to this same file.
    const QString path = folder() + "/" + files().at(0);
    // A file without a SEQUENCE line counts as 0, the value iCalendar gives a missing one.
    const auto sequence = [&] {
        const auto match = QRegularExpression("SEQUENCE:(\\d+)").match(QString::fromUtf8(fileText(path)));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    };
    // The line break in front makes sure that the name starts a line and is not the tail of
    // another.
    const auto stamped = [&] {
        const QByteArray text = fileText(path);
        return text.contains("\nDTSTAMP:") && text.contains("\nLAST-MODIFIED:");
    };
    EXPECT_TRUE(stamped());
    EXPECT_EQ(sequence(), 0);

    struct Step {
        const char* name;
        std::function<void()> change;
        // The number expected in the file after the step, not how much the step adds.
        int sequence;
    };
    const Step steps[] = {
        {"a new title", [&] {
             VdirEvent first = march().at(0);
             first.title = "Renamed";
             store_->save(first, Span::FutureEvents);
         }, 0},
        {"a new time", [&] {
             VdirEvent first = march().at(0);
             first.startDate = first.startDate + 1800;
             first.endDate = first.endDate + 1800;
             store_->save(first, Span::FutureEvents);
         }, 1},
        {"one occurrence removed", [&] { store_->remove(march().at(2), Span::ThisEvent); }, 2},
        {"the series ended", [&] { store_->remove(march().at(3), Span::FutureEvents); }, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Only what this step writes counts.
        QString unstamped = QString::fromUtf8(fileText(path));
        // Takes out both stamps with their CRLF. Otherwise the ones from the step before would
        // satisfy the check.
        unstamped.remove(QRegularExpression("(DTSTAMP|LAST-MODIFIED):\\S+\r\n"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(unstamped.toUtf8());
        file.close();
        ASSERT_FALSE(stamped());
        // Once the third step has removed 5 March, 3, 4, 6, 7 and 8 March are left, so at(3) in
        // the last step is the 7th and the series ends with the 6th.
        step.change();
        EXPECT_TRUE(stamped());
        EXPECT_EQ(sequence(), step.sequence);
    }
}

// Saves an all-day event, an event in New York time and a renamed foreign event, then lists the
// zones defined in each one's file. Dates need no zone, and a zone that nothing refers to is
// dropped in a rewrite.
TEST_F(StoreEditsTest, AFileCarriesOnlyTheZonesItsTimesUse)
{
    VdirEvent day = hourAt9("Holiday");
    day.isAllDay = true;
    day.startDate = berlin().date(2026, 3, 5);
    day.endDate = berlin().date(2026, 3, 6);
    store_->save(day, Span::ThisEvent);
    VdirEvent timed = hourAt9("Call");
    timed.timeZone = QTimeZone("America/New_York");
    store_->save(timed, Span::ThisEvent);
    // Both zones are made-up names with a fixed offset, so their rules can come only from the
    // file. Losing "Used" would leave the event's time without a meaning.
    put(calendar_.calendarPath + "/foreign.ics", calendarText(
        "BEGIN:VTIMEZONE\nTZID:Unused\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0500\n"
        "TZOFFSETTO:+0500\nEND:STANDARD\nEND:VTIMEZONE\n"
        "BEGIN:VTIMEZONE\nTZID:Used\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0400\n"
        "TZOFFSETTO:+0400\nEND:STANDARD\nEND:VTIMEZONE\n"
        "BEGIN:VEVENT\nUID:f\nDTSTART;TZID=Used:20260310T100000\nDURATION:PT1H\nSUMMARY:Foreign\nEND:VEVENT\n"));
    VdirEvent foreign = *titled(march(), "Foreign");
    foreign.title = "Foreign, renamed";
    store_->save(foreign, Span::ThisEvent);

    // Finds the file by its SUMMARY line. The pattern wants TZID at the start of a line, which
    // matches a zone's definition and not the TZID parameter of a DTSTART.
    const auto zonesIn = [&](const QString& title) {
        QStringList zones;
        for (const QString& name : files()) {
            const QString text = QString::fromUtf8(fileText(folder() + "/" + name));
            if (!text.contains("SUMMARY:" + title))
                continue;
            for (auto it = QRegularExpression("\nTZID:([^\r\n]+)").globalMatch(text); it.hasNext();)
                zones.append(it.next().captured(1));
        }
        return zones;
    };
    EXPECT_EQ(zonesIn("Holiday"), QStringList());
    EXPECT_EQ(zonesIn("Call"), QStringList({"America/New_York"}));
    // iCalendar writes a comma in text as a backslash and a comma, so the search has to use that
    // form.
    EXPECT_EQ(zonesIn("Foreign\\, renamed"), QStringList({"Used"}));
    // 10:00 at an offset of +04:00 is 6:00 UTC, so the rename has kept the instant.
    EXPECT_EQ(titled(march(), "Foreign, renamed")->startDate, DayCalendar(QTimeZone::utc()).date(2026, 3, 10, 6));
}
