/*
 * Gives the store and IcsReader calendars that are costly to read: zones that change very often,
 * lines with thousands of parameters and files past the bound on lines. The helpers build these
 * texts, put() places them under root(), and the tests read them back through the store, except
 * where IcsReader is called on a text directly. They check that what can be read still comes out,
 * that the log names each problem once, that a file read in part is never saved over, and that
 * edits get through during a long read.
 */
#include "store_fixture.h"

#include "platform/calendarstore/ics_bounds.h"
#include "platform/calendarstore/ics_reader.h"
#include "platform/calendarstore/store_error.h"
#include "support/log_lines.h"

#include <QSignalSpy>

#include <atomic>
#include <thread>

namespace {

// Files made to cost libical out of all proportion, beside ordinary ones.
class HostileFilesTest : public StoreFixture {
protected:
    // Counting only lines that name a path under root() keeps other messages out of the tests'
    // counts.
    [[nodiscard]] QStringList logged() const { return logLines().filter(root() + u'/'); }

    static QByteArray ordinary(int index)
    {
        return calendarText("BEGIN:VEVENT\nUID:o" + QByteArray::number(index)
                            + "\nDTSTART:20260302T100000Z\nDURATION:PT1H\nSUMMARY:Ordinary "
                            + QByteArray::number(index) + "\nEND:VEVENT\n");
    }

    [[nodiscard]] std::vector<VdirEvent> read(Date from, Date to) const { return store_->events(from, to); }
};

// An event without a title becomes "-", so the list keeps one entry per event and its size can be
// checked.
QStringList titles(const std::vector<VdirEvent>& events)
{
    QStringList found;
    for (const VdirEvent& event : events)
        found.append(event.title.value_or("-"));
    return found;
}

// A zone of the file's own, "Odd", at +03:00 on both sides of each of its changes.
QByteArray oddZone(const QByteArray& observance)
{
    // With equal offsets before and after, it makes no difference to a time past the first change
    // how many of the later ones are followed. A zone cut down to its first change therefore gives
    // the same answer as the full one.
    return "BEGIN:VTIMEZONE\nTZID:Odd\nBEGIN:STANDARD\nTZOFFSETFROM:+0300\nTZOFFSETTO:+0300\n" + observance
        + "END:STANDARD\nEND:VTIMEZONE\n";
}

QByteArray oddEvent()
{
    return "BEGIN:VEVENT\nUID:odd\nDTSTART;TZID=Odd:20200301T090000\nDURATION:PT1H\nSUMMARY:Odd\nEND:VEVENT\n";
}

// One content line with `count` parameters, each a few bytes.
QByteArray manyParameters(int count)
{
    // Each parameter takes six bytes, so 6000 of them make a line of some 36,000 bytes. The line
    // is a proper attendee otherwise, and if accepted it adds one to the event's people.
    QByteArray line = "ATTENDEE";
    for (int i = 0; i < count; ++i)
        line += ";X-P=v";
    return line + ":mailto:many@example.com\n";
}

// Events of `lines` content lines each, numbered from 0, for as many as make `total` lines.
QByteArray longEvents(int perEvent, int total)
{
    // Five lines are fixed, four at the head and the END, and the filler brings the event to
    // `perEvent`: 245 fillers for 250. Below five the event would still have five lines. Events
    // are written whole, so the text can run past `total` by up to perEvent - 1 lines.
    QByteArray body;
    for (int index = 0, lines = 0; lines < total; ++index, lines += perEvent) {
        body += "BEGIN:VEVENT\nUID:l" + QByteArray::number(index) + "\nDTSTART:20260302T100000Z\nSUMMARY:L"
            + QByteArray::number(index) + "\n";
        for (int line = 5; line < perEvent; ++line)
            body += "X-FILL:x\n";
        body += "END:VEVENT\n";
    }
    return body;
}

TEST_F(HostileFilesTest, ZonesThatChangeTooOftenHoldFromTheirFirstChange)
{
    // 09:00 at +03:00 is 06:00 UTC, the start every row must give, tamed or not.
    const Date nineAtOdd = DayCalendar(QTimeZone::utc()).date(2020, 3, 1, 6);
    struct Row {
        const char* name;
        QByteArray observance;
        bool tamed;
    };
    // What counts is the number of changes, not the name of the frequency. The yearly rule with 13
    // hours and 6 minutes makes 78 changes each 1 January, and the daily one from the year 1 has
    // some 737,000 behind it by 2020. The one from 1601 has about 420, and must be followed
    // without a word in the log.
    const Row rows[] = {
        {"every minute", "DTSTART:19700101T000000\nRRULE:FREQ=MINUTELY\n", true},
        {"every second", "DTSTART:19700101T000000\nRRULE:FREQ=SECONDLY\n", true},
        {"every hour", "DTSTART:19700101T000000\nRRULE:FREQ=HOURLY\n", true},
        {"every minute by a yearly rule",
         "DTSTART:19700101T000000\nRRULE:FREQ=YEARLY;BYMONTH=1;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12;BYMINUTE=0,10,20,30,40,50\n",
         true},
        {"every day since the year 1", "DTSTART:00010101T000000\nRRULE:FREQ=DAILY\n", true},
        {"yearly since 1601, as Outlook writes", "DTSTART:16010101T030000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\n",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows write the same path, so a row's own lines are those past this count.
        const qsizetype before = logged().size();
        put("c/odd.ics", calendarText(oddZone(row.observance) + oddEvent()));
        const auto events = read(nineAtOdd - 86400, nineAtOdd + 86400);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].startDate, nineAtOdd);
        const QStringList told = logged().mid(before);
        EXPECT_EQ(told.filter(QStringLiteral("time zone that changes too often")).size(), row.tamed ? 1 : 0)
            << told.join(u'\n').toStdString();
    }
}

// The counterpart of the test above: a rule that starts in 1601 but changes twice a year must be
// followed in full.
TEST_F(HostileFilesTest, AZoneRuleOfFewChangesStillMovesTheClock)
{
    const QByteArray zone = "BEGIN:VTIMEZONE\nTZID:Own Summer\nBEGIN:STANDARD\nDTSTART:16011028T030000\n"
                            "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\n"
                            "END:STANDARD\nBEGIN:DAYLIGHT\nDTSTART:16010325T020000\nTZOFFSETFROM:+0100\n"
                            "TZOFFSETTO:+0200\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n";
    put("c/own.ics", calendarText(zone + "BEGIN:VEVENT\nUID:w\nDTSTART;TZID=Own Summer:20260302T100000\nSUMMARY:W\n"
                                         "END:VEVENT\nBEGIN:VEVENT\nUID:s\nDTSTART;TZID=Own Summer:20260702T100000\n"
                                         "SUMMARY:S\nEND:VEVENT\n"));
    const auto events = read(berlin().date(2026, 3, 1), berlin().date(2026, 8, 1));
    ASSERT_EQ(events.size(), 2u);
    // 10:00 is 09:00 UTC in March and 08:00 UTC in July. A zone held at a single offset would get
    // one of the two events wrong by an hour.
    EXPECT_EQ(events[0].startDate, berlin().date(2026, 3, 2, 10));
    EXPECT_EQ(events[1].startDate, berlin().date(2026, 7, 2, 10));
    EXPECT_TRUE(logged().isEmpty()) << logged().join(u'\n').toStdString();
}

TEST_F(HostileFilesTest, ALineOfTooManyParametersIsLeftOutAndTheRestReads)
{
    // The event has one ordinary attendee besides the line under test, so `attendees` is 1 where
    // that line is left out and 2 where it is read.
    struct Row {
        const char* name;
        QByteArray line;
        int attendees;
    };
    // The second row has a million bytes but two parameters, and is kept: the number of parameters
    // decides, not the length of the line.
    const Row rows[] = {
        {"thousands of parameters", manyParameters(6000), 1},
        {"a few parameters on a long line",
         "ATTENDEE;CN=" + QByteArray(1000000, 'x') + ";ROLE=REQ-PARTICIPANT:mailto:long@example.com\n", 2},
        {"a hundred parameters", manyParameters(100), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put("c/params.ics", calendarText("BEGIN:VEVENT\nUID:p\nDTSTART:20260302T100000Z\nSUMMARY:Params\n"
                                         "ATTENDEE:mailto:one@example.com\n" + row.line + "END:VEVENT\n"));
        const auto events = read(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].title, "Params");
        EXPECT_EQ(events[0].attendees.size(), row.attendees);
    }
    // Counted over all three rows, so the two lines that are kept must not be reported.
    EXPECT_EQ(logged().filter(QStringLiteral("more parameters than")).size(), 1) << logged().join(u'\n').toStdString();
}

TEST_F(HostileFilesTest, AFilePastTheBoundOnLinesKeepsItsWholeEventsBeforeIt)
{
    constexpr int perEvent = 250;
    const auto contents = IcsReader::read(calendarText(longEvents(perEvent, IcsBounds::maxLines + 10 * perEvent)),
                                          berlin().date(2026, 3, 1), berlin().date(2026, 4, 1), QTimeZone::utc());
    ASSERT_TRUE(contents);
    const QStringList read = titles(contents->occurrences());
    // The calendar's own three lines come first, so the last event that fits ends three lines short.
    const int whole = (IcsBounds::maxLines - 3) / perEvent;
    // The division rounds down: an event that the bound cuts through is left out entirely, not
    // returned with half its lines.
    ASSERT_EQ(read.size(), whole);
    EXPECT_EQ(read.first(), "L0");
    EXPECT_EQ(read.last(), QStringLiteral("L%1").arg(whole - 1));
    EXPECT_EQ(contents->problems.filter(QStringLiteral("only its first")).size(), 1) << contents->problems.join(u'\n').toStdString();
}

// Saving what was read would lose the rest for good, such as the attendee line that was left out.
// Both ways of changing the file must therefore refuse.
TEST_F(HostileFilesTest, AFileReadOnlyInPartIsNotWrittenBack)
{
    ASSERT_TRUE(store_->requestAccess());
    const QString calendar = store_->calendarForNewEvents()->calendarPath;
    const Date day = DayCalendar(QTimeZone::utc()).date(2020, 3, 1);
    const std::pair<const char*, QByteArray> rows[] = {
        {"a zone that changes every minute", oddZone("DTSTART:19700101T000000\nRRULE:FREQ=MINUTELY\n") + oddEvent()},
        {"a line of too many parameters",
         "BEGIN:VEVENT\nUID:odd\nDTSTART:20200301T090000Z\nSUMMARY:Odd\n" + manyParameters(6000) + "END:VEVENT\n"},
    };
    for (const auto& [name, body] : rows) {
        SCOPED_TRACE(name);
        const QByteArray text = calendarText(body);
        put(calendar + QStringLiteral("/odd.ics"), text);
        auto events = read(day, day + 86400);
        ASSERT_EQ(events.size(), 1u);
        // This changes the copy in memory; the file is touched only if save() goes through.
        events[0].title = QStringLiteral("Changed");
        EXPECT_THROW(store_->save(events[0], CalendarStore::Span::ThisEvent), CalendarStoreError);
        EXPECT_THROW(store_->remove(events[0], CalendarStore::Span::ThisEvent), CalendarStoreError);
        QFile file(root() + u'/' + calendar + QStringLiteral("/odd.ics"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The exceptions alone wouldn't show that nothing was written before they were thrown, so
        // the text is compared byte for byte.
        EXPECT_EQ(file.readAll(), text);
    }
}

// Each hostile file beside ordinary ones: every ordinary event is in the first read, and each
// hostile file is named once in the log.
TEST_F(HostileFilesTest, OneFileNeverHoldsTheOthersBack)
{
    for (int i = 0; i < 40; ++i)
        put(QStringLiteral("c/ordinary-%1.ics").arg(i), ordinary(i));
    put("c/zone.ics", calendarText(oddZone("DTSTART:19700101T000000\nRRULE:FREQ=MINUTELY\n")
                                   + "BEGIN:VEVENT\nUID:odd\nDTSTART;TZID=Odd:20260302T090000\nSUMMARY:Odd\nEND:VEVENT\n"));
    put("c/parameters.ics", calendarText("BEGIN:VEVENT\nUID:p\nDTSTART:20260302T100000Z\nSUMMARY:Params\n"
                                         + manyParameters(50000) + "END:VEVENT\n"));
    // With 250 lines to an event, the text runs at least four events past the bound, while L0 at
    // its start is well inside it.
    put("c/lines.ics", calendarText(longEvents(250, IcsBounds::maxLines + 1000)));

    const Date from = berlin().date(2026, 3, 1);
    const Date to = berlin().date(2026, 4, 1);
    QSignalSpy changed(store_.get(), &CalendarStore::changed);
    // The local `read` hides the member function of that name from here on, hence `this->`.
    QStringList read = titles(this->read(from, to));
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(read.contains(QStringLiteral("Ordinary %1").arg(i))) << i;
    // What the hostile files hold safely comes with the same read, or, where a read took too
    // long, with the next one, which the store is told to make.
    while (!(read.contains("Odd") && read.contains("Params") && read.contains("L0")) && changed.wait(30000))
        read = titles(this->read(from, to));
    // The loop also ends when 30 seconds pass without a signal, so each title is checked again
    // here, which tells which file is missing.
    EXPECT_TRUE(read.contains("Odd"));
    EXPECT_TRUE(read.contains("Params"));
    EXPECT_TRUE(read.contains("L0"));
    const QStringList lines = logged();
    const std::pair<const char*, const char*> told[] = {
        {"zone.ics", "time zone"}, {"parameters.ics", "more parameters"}, {"lines.ics", "only its first"}};
    // Both filters apply to the same line: the problem has to be logged with the name of the file
    // that has it.
    for (const auto& [name, problem] : told)
        EXPECT_EQ(lines.filter(QLatin1String(name)).filter(QLatin1String(problem)).size(), 1)
            << name << "\n" << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QLatin1String("ordinary")).isEmpty());
}

// A write meanwhile takes its turn between two events of the read, not after the whole file.
TEST_F(HostileFilesTest, AnEditDuringALongReadLandsBeforeTheReadEnds)
{
    ASSERT_TRUE(store_->requestAccess());
    const VdirCalendar calendar = *store_->calendarForNewEvents();
    // Six lines an event gives the most events, and so the most places to let a write in, with
    // little filler. Ten lines under the bound leave room for the calendar's own lines and for
    // rounding up to a whole event, so the file is read to its end.
    const QByteArray text = calendarText(longEvents(6, IcsBounds::maxLines - 10));
    std::atomic<bool> reading = false;
    std::atomic<bool> readEnded = false;
    std::thread reader([&] {
        reading = true;
        // The widest range keeps every event in the result, which makes the read as long as it can
        // be.
        const auto contents = IcsReader::read(text, Date::distantPast(), Date::distantFuture(), QTimeZone::utc());
        readEnded = true;
        EXPECT_TRUE(contents && contents->items.size() > 30000);
    });
    // The edits start only once the other thread is about to read; otherwise they could all be
    // done before it ran.
    while (!reading)
        std::this_thread::yield();
    VdirEvent event;
    event.title = "Written meanwhile";
    event.startDate = berlin().date(2026, 3, 3, 9);
    event.endDate = event.startDate + 3600;
    event.calendar = calendar;
    // The title is changed after each save, so the three saves write "Written meanwhile", "Edited
    // 0" and "Edited 1", and "Edited 2" is never saved. One title at the end also shows that the
    // later saves changed the same event and added none.
    for (int edit = 0; edit < 3; ++edit) {
        store_->save(event, CalendarStore::Span::ThisEvent);
        event.title = QStringLiteral("Edited %1").arg(edit);
    }
    // Taken before the join, after which the read has ended in any case.
    const bool landedFirst = !readEnded;
    reader.join();
    EXPECT_TRUE(landedFirst) << "the edits waited for the read of the whole file";
    EXPECT_EQ(titles(read(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1))), QStringList{"Edited 1"});
}

} // namespace
