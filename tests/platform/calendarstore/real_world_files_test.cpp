/*
 * Writes iCalendar text into the fixture's folder, reads it back through the store for a window of
 * dates, and compares the titles, instants and counts that come out. Table tests put each row's
 * text at one shared path, so a row replaces the one before it, while log lines for that path add
 * up over the test. Times with no known zone count as Berlin wall time, so their expected UTC
 * values lie an hour earlier in winter. Where a read may finish late, the log checks wait first
 * and then require an exact count, which catches missing and repeated lines alike.
 */
#include "store_fixture.h"

#include "support/log_lines.h"

#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

namespace {

class RealWorldFilesTest : public StoreFixture {
protected:
    std::vector<VdirEvent> readOne(const QByteArray& text, Date from, Date to)
    {
        put("c/event.ics", text);
        return store_->events(from, to);
    }
    // The window runs between two Berlin midnights on either side of the change to summer time on
    // 29 March: 2026-02-28T23:00Z to 2026-03-31T22:00Z.
    std::vector<VdirEvent> readMarch(const QByteArray& text)
    {
        return readOne(text, berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
    }
    // Kelvoy's log lines about this test's calendar files.
    [[nodiscard]] QStringList logged() const
    {
        // The trailing slash keeps out lines about a sibling folder whose name merely begins like
        // this root.
        return logLines().filter(root() + u'/');
    }
};

Date utc(int year, int month, int day, int hour)
{
    return DayCalendar(QTimeZone::utc()).date(year, month, day, hour);
}

// Keeps the order of the events, so comparing the result with a list also checks how the store
// sorts. A missing title shows as "-", which tells it apart from an empty or blank one.
QStringList seen(const std::vector<VdirEvent>& events)
{
    QStringList found;
    for (const auto& e : events)
        found.append(e.title.value_or("-") + " " + e.startDate.toIsoString());
    return found;
}

// The parts must end with a newline, because END:VTIMEZONE follows them directly.
QByteArray zone(const QByteArray& tzid, const QByteArray& parts)
{
    return "BEGIN:VTIMEZONE\nTZID:" + tzid + "\n" + parts + "END:VTIMEZONE\n";
}

// With the same offset before and after, the one transition changes nothing and the zone has a
// constant offset at any date.
QByteArray fixedZone(const QByteArray& tzid, const QByteArray& offset)
{
    return zone(tzid, "BEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:" + offset + "\nTZOFFSETTO:" + offset
                          + "\nEND:STANDARD\n");
}

TEST_F(RealWorldFilesTest, AZoneNameTheSystemDoesNotKnowTakesTheFilesOwnZone)
{
    // Standard time +01:00; summer time +03:00 from the last Sunday of March, 02:00.
    const QByteArray ownRules = zone("Custom DST",
        "BEGIN:STANDARD\nDTSTART:19701025T030000\nTZOFFSETFROM:+0300\nTZOFFSETTO:+0100\n"
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nEND:STANDARD\n"
        "BEGIN:DAYLIGHT\nDTSTART:19700329T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0300\n"
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nEND:DAYLIGHT\n");
    struct Row {
        const char* name;
        QByteArray definitions;
        QByteArray tzid;
        QByteArray wall;
        Date start;
    };
    // 10:00 at +04:00 is 06:00 UTC. XYZ3 is defined as +10:00 and gives 00:00 UTC; read as a POSIX
    // rule it would mean three hours behind UTC and give 13:00. The custom rules give 09:00 UTC in
    // winter and, at +03:00 on 30 March, 07:00, where Berlin's own summer time would give 08:00.
    // The last row has no definition to fall back on, so 10:00 stays Berlin wall time.
    const Row rows[] = {
        {"a name of letters", fixedZone("FOO", "+0400"), "FOO", "20260302T100000", utc(2026, 3, 2, 6)},
        {"a name like a POSIX rule", fixedZone("XYZ3", "+1000"), "XYZ3", "20260302T100000",
         utc(2026, 3, 2, 0)},
        {"a custom name", fixedZone("IndianReunion", "+0400"), "IndianReunion", "20260302T100000",
         utc(2026, 3, 2, 6)},
        {"own rules in winter", ownRules, "Custom DST", "20260302T100000", utc(2026, 3, 2, 9)},
        {"own rules after the change", ownRules, "Custom DST", "20260330T100000",
         utc(2026, 3, 30, 7)},
        {"no definition anywhere is floating", {}, "MyTimezone", "20260302T100000", berlin().date(2026, 3, 2, 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto events = readMarch(calendarText(row.definitions + "BEGIN:VEVENT\nUID:z\nDTSTART;TZID=" + row.tzid
                                                   + ":" + row.wall + "\nDURATION:PT1H\nSUMMARY:Z\nEND:VEVENT\n"));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].startDate, row.start);
        EXPECT_EQ(events[0].endDate, row.start + 3600);
    }
}

TEST_F(RealWorldFilesTest, EveryEventOfAFileIsKept)
{
    // None of these events has a UID, so they must not be taken for revisions of one another. Each
    // start counts along with its extra dates: 3 + 1 + 2 = 6.
    const auto events = readMarch(calendarText(
        "BEGIN:VEVENT\nDTSTART:20260302T100000Z\nSUMMARY:One\nRDATE:20260303T100000Z,20260304T100000Z\nEND:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART:20260302T100000Z\nSUMMARY:Two\nEND:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART:20260305T100000Z\nSUMMARY:Three\nRDATE:20260306T100000Z\nEND:VEVENT\n"));
    EXPECT_EQ(seen(events).size(), 6);
    // Collects the distinct positions in order of first appearance. Occurrences from an RDATE
    // carry the position of their own event, and One and Two, which start at the same instant,
    // must come out in file order to give 0, 1, 2.
    QList<std::optional<int>> positions;
    for (const auto& e : events) {
        if (!positions.contains(e.filePosition))
            positions.append(e.filePosition);
    }
    EXPECT_EQ(positions, (QList<std::optional<int>>{0, 1, 2}));
}

TEST_F(RealWorldFilesTest, OfTwoRevisionsOfOneEventTheLaterWins)
{
    struct Row {
        const char* name;
        QByteArray first;
        QByteArray second;
        const char* shown;
    };
    // The rows fix the order of comparison: SEQUENCE, then LAST-MODIFIED, then DTSTAMP, then place
    // in the file. In the first two rows a lower-ranking stamp points to the other revision, so a
    // comparison that starts with DTSTAMP would show "second".
    const Row rows[] = {
        {"higher sequence first in the file", "SEQUENCE:3\nDTSTAMP:20200101T000000Z\n",
         "SEQUENCE:2\nDTSTAMP:20250101T000000Z\n", "first"},
        {"same sequence, later change", "SEQUENCE:1\nLAST-MODIFIED:20250101T000000Z\nDTSTAMP:20200101T000000Z\n",
         "SEQUENCE:1\nLAST-MODIFIED:20240101T000000Z\nDTSTAMP:20260101T000000Z\n", "first"},
        {"stamps alone", "DTSTAMP:20250101T000000Z\n", "DTSTAMP:20240101T000000Z\n", "first"},
        {"a full tie goes to the later in the file", "DTSTAMP:20250101T000000Z\n", "DTSTAMP:20250101T000000Z\n",
         "second"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto events = readMarch(calendarText(
            "BEGIN:VEVENT\nUID:r\n" + row.first + "DTSTART:20260302T100000Z\nSUMMARY:first\nEND:VEVENT\n"
            "BEGIN:VEVENT\nUID:r\n" + row.second + "DTSTART:20260302T110000Z\nSUMMARY:second\nEND:VEVENT\n"));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].title, row.shown);
    }

    // One changed occurrence written twice is one occurrence.
    const auto twice = readMarch(calendarText(
        "BEGIN:VEVENT\nUID:s\nDTSTART:20260302T100000Z\nSUMMARY:Daily\nRRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:s\nSEQUENCE:2\nRECURRENCE-ID:20260303T100000Z\nDTSTART:20260303T120000Z\nSUMMARY:New\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nUID:s\nSEQUENCE:1\nRECURRENCE-ID:20260303T100000Z\nDTSTART:20260303T110000Z\nSUMMARY:Old\n"
        "END:VEVENT\n"));
    // The newer revision stands first in the file here, so simply letting the last one win would
    // show "Old". The change replaces the 10:00 occurrence of 3 March, and the other two of the
    // three stay.
    EXPECT_EQ(seen(twice), QStringList({"Daily 2026-03-02T10:00:00.000Z", "New 2026-03-03T12:00:00.000Z",
                                        "Daily 2026-03-04T10:00:00.000Z"}));
}

TEST_F(RealWorldFilesTest, WhatOtherProgramsWriteReadsAsTheyMeantIt)
{
    struct Row {
        const char* name;
        QByteArray events;
        QStringList shown;
    };
    // An all-day event starts at Berlin midnight, 23:00 UTC the day before. The moved day is named
    // by midnight in London, 01:00 in Berlin, so it matches the series by calendar day and not by
    // instant. The timed series likewise finds its 10:00 occurrence from the date alone. In the
    // Windows-1252 row, the bytes E9, FC and 80 are not valid UTF-8. In the folded title, each
    // line break takes one following space with it, so the second fold leaves one space beside the
    // one before it.
    const Row rows[] = {
        {"an all-day series whose moved day is named by midnight in a zone, as Outlook writes it",
         "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260302\nSUMMARY:Day\nRRULE:FREQ=WEEKLY;COUNT=3\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:a\nRECURRENCE-ID;TZID=GMT Standard Time:20260309T000000\nDTSTART;VALUE=DATE:20260310\n"
         "SUMMARY:Moved\nEND:VEVENT\n",
         {"Day 2026-03-01T23:00:00.000Z", "Moved 2026-03-09T23:00:00.000Z", "Day 2026-03-15T23:00:00.000Z"}},
        {"a timed series whose moved occurrence is named by its date",
         "BEGIN:VEVENT\nUID:t\nDTSTART;TZID=Europe/Berlin:20260302T100000\nSUMMARY:Talk\nRRULE:FREQ=WEEKLY;COUNT=3\n"
         "END:VEVENT\n"
         "BEGIN:VEVENT\nUID:t\nRECURRENCE-ID;VALUE=DATE:20260309\nDTSTART;TZID=Europe/Berlin:20260310T120000\n"
         "SUMMARY:Moved\nEND:VEVENT\n",
         {"Talk 2026-03-02T09:00:00.000Z", "Moved 2026-03-10T11:00:00.000Z", "Talk 2026-03-16T09:00:00.000Z"}},
        {"a file in Windows-1252",
         "BEGIN:VEVENT\nUID:w\nDTSTART:20260302T100000Z\nSUMMARY:Caf\xE9 M\xFCller \x80 5\nEND:VEVENT\n",
         {"Café Müller € 5 2026-03-02T10:00:00.000Z"}},
        {"titles with spaces and tabs at their ends",
         "BEGIN:VEVENT\nUID:s\nDTSTART:20260302T100000Z\nSUMMARY:  Talk \t\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:f\nDTSTART:20260303T100000Z\n"
         "SUMMARY;LANGUAGE=en: Fol\r\n ded\\, still \r\n  \r\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:b\nDTSTART:20260304T100000Z\nSUMMARY:   \nEND:VEVENT\n",
         {"  Talk \t 2026-03-02T10:00:00.000Z", " Folded, still   2026-03-03T10:00:00.000Z",
          "    2026-03-04T10:00:00.000Z"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(seen(readMarch(calendarText(row.events))), row.shown);
    }
}

TEST_F(RealWorldFilesTest, LongListsOfDatesReadWhole)
{
    // 600 days from September 2024: March 2026 holds the 547th to the 577th.
    QByteArray dates;
    for (int day = 0; day < 600; ++day) {
        const QDateTime at(QDate(2024, 9, 1).addDays(day), QTime(10, 0), Qt::UTC);
        // Each date takes 16 characters and a comma, so the unfolded list is 600 * 17 - 1 = 10199
        // bytes on one line.
        dates += (day ? "," : "") + at.toString("yyyyMMdd'T'HHmmss'Z'").toUtf8();
    }
    struct Row {
        const char* name;
        QByteArray lines;
        size_t shown;
    };
    // Because March lies near the end of the list, a list cut short would show up: removed days
    // would come back, or extra dates would be missing. DTSTART on 31 August 2024 is not in the
    // list, but it falls outside the window and adds nothing to the counts.
    const Row rows[] = {
        {"every day of a series removed", "RRULE:FREQ=DAILY;COUNT=600\nEXDATE:" + dates + "\n", 0},
        {"every day an extra date", "RDATE:" + dates + "\n", 31},
        {"a list folded over many lines",
         "RRULE:FREQ=DAILY;COUNT=600\nEXDATE:" + QByteArray(dates).replace(",", ",\r\n ") + "\n", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto events = readMarch(calendarText("BEGIN:VEVENT\nUID:l\nDTSTART:20240831T100000Z\nSUMMARY:L\n"
                                                   + row.lines + "END:VEVENT\n"));
        EXPECT_EQ(events.size(), row.shown);
    }
}

TEST_F(RealWorldFilesTest, AChangeForThisAndFutureOccurrencesHoldsUntilTheNextOne)
{
    const auto events = readMarch(calendarText(
        "BEGIN:VEVENT\nUID:t\nDTSTART:20260302T100000Z\nDURATION:PT1H\nSUMMARY:Talk\nRRULE:FREQ=DAILY;COUNT=9\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nUID:t\nRECURRENCE-ID;RANGE=THISANDFUTURE:20260304T100000Z\nDTSTART:20260304T120000Z\n"
        "DURATION:PT2H\nSUMMARY:Moved\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:t\nRECURRENCE-ID:20260306T100000Z\nDTSTART:20260306T150000Z\nDURATION:PT1H\n"
        "SUMMARY:Alone\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:t\nRECURRENCE-ID;RANGE=THISANDFUTURE:20260308T100000Z\nDTSTART:20260308T080000Z\n"
        "DURATION:PT1H\nSUMMARY:Early\nEND:VEVENT\n"));
    // A change with a range shifts later occurrences by its own offset: 10:00 to 12:00 is two
    // hours, which carries over to 5 and 7 March. The single change on 6 March interrupts it for
    // that day only, and the next range, two hours earlier than the series, takes over from 8
    // March.
    EXPECT_EQ(seen(events),
              QStringList({"Talk 2026-03-02T10:00:00.000Z", "Talk 2026-03-03T10:00:00.000Z",
                           "Moved 2026-03-04T12:00:00.000Z", "Moved 2026-03-05T12:00:00.000Z",
                           "Alone 2026-03-06T15:00:00.000Z", "Moved 2026-03-07T12:00:00.000Z",
                           "Early 2026-03-08T08:00:00.000Z", "Early 2026-03-09T08:00:00.000Z",
                           "Early 2026-03-10T08:00:00.000Z"}));
    // The occurrence of 5 March has no entry of its own in the file, so its two hours come from
    // the change of 4 March. Its occurrenceDate still names the original 10:00 slot, not the moved
    // 12:00 start.
    EXPECT_EQ(events[3].endDate - events[3].startDate, 7200.0);
    EXPECT_EQ(events[3].occurrenceDate, utc(2026, 3, 5, 10));
}

TEST_F(RealWorldFilesTest, ADateThatCannotExistLosesOnlyItself)
{
    const auto events = readMarch(calendarText(
        "BEGIN:VEVENT\nUID:bad\nDTSTART:20260230T100000Z\nSUMMARY:Never\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:zero\nDTSTART;VALUE=DATE:00000302\nSUMMARY:Year zero\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:end\nDTSTART:20260302T100000Z\nDTEND:20260332T100000Z\nSUMMARY:Bad end\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:s\nDTSTART:20260302T120000Z\nSUMMARY:Weekly\nRRULE:FREQ=WEEKLY;UNTIL=20260231T000000Z\n"
        "RDATE:20260230T120000Z\nRDATE:20260303T120000Z\nEXDATE:20260299T120000Z\nEXDATE:20260309T120000Z\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nUID:day\nDTSTART;VALUE=DATE:20260310\nRDATE;VALUE=DATE:20260230,20260311\nSUMMARY:Days\n"
        "END:VEVENT\n"));
    // An impossible start drops the event, while an impossible end leaves it standing. For the
    // weekly series the impossible UNTIL sets no limit, so it runs on to 30 March; the valid
    // EXDATE still removes 9 March and the valid RDATE still adds 3 March. In the all-day list, 11
    // March survives beside the impossible date.
    EXPECT_EQ(seen(events), QStringList({"Bad end 2026-03-02T10:00:00.000Z", "Weekly 2026-03-02T12:00:00.000Z",
                                         "Weekly 2026-03-03T12:00:00.000Z", "Weekly 2026-03-16T12:00:00.000Z",
                                         "Weekly 2026-03-23T12:00:00.000Z", "Weekly 2026-03-30T12:00:00.000Z",
                                         "Days 2026-03-09T23:00:00.000Z", "Days 2026-03-10T23:00:00.000Z"}));
    EXPECT_EQ(logged().size(), 2) << logged().join(u'\n').toStdString();

    EXPECT_FALSE(store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 5, 1)).empty());
    EXPECT_EQ(logged().size(), 2) << "told once per change of the file, whatever the window";
}

TEST_F(RealWorldFilesTest, FilesThatAreNoCalendarsAreSkippedOnceEach)
{
    const QString folder = root() + QStringLiteral("/c");
    put("c/good.ics", calendarText("BEGIN:VEVENT\nUID:g\nDTSTART:20260302T100000Z\nSUMMARY:Good\nEND:VEVENT\n"));
    put("c/broken.ics", "BEGIN:VCALENDAR\nthis is no calendar");
    // Opening a pipe for reading normally blocks until something writes to it, and /dev/zero never
    // comes to an end. Reading either like an ordinary file would hang the store.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.ics")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.ics")));
    QFile big(folder + QStringLiteral("/big.ics"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(51 * 1024 * 1024)); // sparse: costs no disk

    // The second pass reads unchanged files, so it must not add a second log line for the same
    // file.
    for (int pass = 0; pass < 2; ++pass) {
        const auto events = store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
        EXPECT_EQ(seen(events), QStringList({"Good 2026-03-02T10:00:00.000Z"}));
    }
    // A read that a loaded machine makes late says so too, and tells of its file when it ends.
    const auto told = [this](const char* name) {
        QStringList lines = logged().filter(QLatin1String(name));
        lines.removeIf([](const QString& line) { return line.contains(QLatin1String("takes longer than")); });
        return lines.size();
    };
    for (const char* name : {"big.ics", "broken.ics", "pipe.ics", "zero.ics"}) {
        SCOPED_TRACE(name);
        // Waiting for at least one line lets a late read finish; the exact check after it then
        // fails on a repeated line.
        EXPECT_TRUE(QTest::qWaitFor([&] { return told(name) >= 1; }, 10000));
        EXPECT_EQ(told(name), 1) << logged().join(u'\n').toStdString();
    }

    put("c/broken.ics", "still no calendar, but changed");
    EXPECT_EQ(store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1)).size(), 1u);
    // New content earns a new report: one line from the first text and one from this, two in
    // total.
    EXPECT_TRUE(QTest::qWaitFor([&] { return told("broken.ics") >= 2; }, 10000));
    EXPECT_EQ(told("broken.ics"), 2);
}

TEST_F(RealWorldFilesTest, AVeryLongLineReadsWhole)
{
    // The line is over 600,000 bytes and is not folded. The two-byte UTF-8 letter in the middle
    // must not be split if the text is read in pieces, and the escaped comma at the end shows that
    // the tail is still decoded.
    const QByteArray note = QByteArray(300000, 'x') + "\xC3\xA4" + QByteArray(300000, 'y') + "\\, end";
    const auto events = readMarch(calendarText("BEGIN:VEVENT\nUID:l\nDTSTART:20260302T100000Z\nDESCRIPTION:" + note
                                               + "\nSUMMARY:Long\nEND:VEVENT\n"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "Long");
    EXPECT_EQ(events[0].notes, QString(300000, u'x') + QChar(0xE4) + QString(300000, u'y') + ", end");
}

TEST_F(RealWorldFilesTest, RepetitionIsBoundedByTheWindow)
{
    const Date day = berlin().date(2026, 3, 2);
    struct Row {
        const char* name;
        QByteArray lines;
        int count;
        std::optional<Date> first;
    };
    // Every 2 minutes gives 1440 / 2 = 720 starts, on odd minutes since the series began at 00:01.
    // Every 7 hours gives 03:00, 10:00 and 17:00: 03:00 is exactly 157,991 steps after the first
    // start. March 2026 is 1514 months after January 1900, not a multiple of 5, so nothing is due.
    // A start each second would fill the day with 86,400, but the list stops at 10,000. In the
    // last row the day lies within the count, some 66 million minutes on, yet no occurrence is
    // expected.
    const Row rows[] = {
        {"every 2 minutes since 1900", "DTSTART:19000101T000100\nRRULE:FREQ=MINUTELY;INTERVAL=2\n", 720,
         berlin().date(2026, 3, 2, 0, 1)},
        {"every 7 hours since 1900 keeps its phase", "DTSTART:19000101T100000\nRRULE:FREQ=HOURLY;INTERVAL=7\n", 3,
         berlin().date(2026, 3, 2, 3)},
        {"every 5 months since 1900", "DTSTART:19000102T100000\nRRULE:FREQ=MONTHLY;INTERVAL=5\n", 0, std::nullopt},
        {"every second, no end", "DTSTART:20260101T000000Z\nRRULE:FREQ=SECONDLY\n", 10000, day},
        {"a count too long to walk", "DTSTART:19000101T000000Z\nRRULE:FREQ=MINUTELY;COUNT=900000000\n", 0,
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto events = readOne(
            calendarText("BEGIN:VEVENT\nUID:r\nSUMMARY:R\n" + row.lines + "END:VEVENT\n"), day, day + 86400);
        EXPECT_EQ(int(events.size()), row.count);
        // The check for emptiness keeps a wrong count, already reported above, from turning into
        // an access past the end.
        if (row.first && !events.empty()) {
            EXPECT_EQ(events[0].startDate, *row.first);
        }
    }
    // A read that a loaded machine makes late tells of its cut when it ends.
    const auto cuts = [this] { return logged().filter(QRegularExpression(QStringLiteral("cut (at|after)"))).size(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return cuts() >= 2; }, 10000));
    EXPECT_EQ(cuts(), 2) << logged().join(u'\n').toStdString();
}

TEST_F(RealWorldFilesTest, OccurrencesShareTheirSeriesPeople)
{
    // Has to be set before the read, which is where an attendee gets marked as the current user.
    defaults_.setStringList("ownAddresses", {"me@example.com"});
    QByteArray people;
    for (int i = 0; i < 200; ++i)
        people += "ATTENDEE:mailto:person" + QByteArray::number(i) + "@example.com\n";
    const auto events = readMarch(calendarText("BEGIN:VEVENT\nUID:p\nDTSTART:20260302T100000Z\nSUMMARY:Daily\n"
                                               "RRULE:FREQ=DAILY\nATTENDEE:mailto:me@example.com\n"
                                               + people + "END:VEVENT\n"));
    // The daily series has no end, so the window bounds it: 2 to 31 March is 30 occurrences.
    ASSERT_EQ(events.size(), 30u);
    ASSERT_TRUE(events[0].attendees[0].isCurrentUser);
    // Equal data pointers mean that the lists share one buffer, so 201 attendees are held once and
    // not 30 times. The events must stay const here: non-const access to a shared QList detaches
    // it and would give it a buffer of its own.
    for (const auto& e : events)
        EXPECT_EQ(e.attendees.constData(), events[0].attendees.constData());
}

} // namespace
