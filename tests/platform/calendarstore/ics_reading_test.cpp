/*
 * Checks how calendar text becomes events: zones, whole days, text fields, repeating series and
 * their exceptions. Most tests write .ics text below the fixture's root, ask the store for March
 * 2026 and compare what comes back, so they cover the store and the reader together; the last one
 * hands text straight to the reader to look at its items and occurrences separately. Expected
 * times are instants, built from a Berlin or New York calendar, from Unix seconds, or spelled out
 * in UTC. Berlin changes to summer time on 29 March 2026, so one local hour can give two UTC hours
 * within the window.
 */
#include "store_fixture.h"

#include "platform/calendarstore/ics_reader.h"

#include <QRegularExpression>

namespace {

class IcsReadingTest : public StoreFixture {
protected:
    // The events of one file in a calendar "c", read over March 2026.
    std::vector<VdirEvent> readOne(const QByteArray& text)
    {
        // The path is the same for each call, so a later text replaces the earlier one and a loop
        // over cases sees just the events of its own row.
        put("c/event.ics", text);
        return store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
    }
};

// One reading of a timed event. An empty `zone` means that the event must come back without a time
// zone, although its start and end are still exact instants.
struct ZoneCase {
    const char* name;
    QByteArray body;
    Date start;
    Date end;
    std::optional<QByteArray> zone;
};

// The rules amount to Berlin's: one hour ahead of UTC, two from the last Sunday of March to the
// last Sunday of October. The name is a Windows one, and the test expects the event to report the
// system zone instead.
const QByteArray outlookZone =
    "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\nBEGIN:STANDARD\nDTSTART:16010101T030000\n"
    "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
    "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

// A zone that no system list knows, five hours ahead of UTC all year, so the file's own offset is
// the one source for the right instant.
const QByteArray ownZone =
    "BEGIN:VTIMEZONE\nTZID:Somewhere Custom\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
    "TZOFFSETFROM:+0500\nTZOFFSETTO:+0500\nEND:STANDARD\nEND:VTIMEZONE\n";

// Wraps property lines in an event titled "Talk". `lines` must end with a line break, because
// END:VEVENT follows it directly.
QByteArray event(const QByteArray& lines)
{
    return "BEGIN:VEVENT\nUID:one\nDTSTAMP:20260101T000000Z\nSUMMARY:Talk\n" + lines + "END:VEVENT\n";
}

TEST_F(IcsReadingTest, TimesReadInTheirZones)
{
    const DayCalendar b = berlin();
    const DayCalendar york(QTimeZone("America/New_York"));
    // The Unix seconds can be checked by hand: 10:00 UTC on 2 March is 1772445600, and 10:00 in
    // the zone five hours ahead is 18000 seconds earlier, 1772427600. The Eastern row falls before
    // New York's change to summer time on 8 March, so its 10:00 is 15:00 UTC.
    const ZoneCase cases[] = {
        {"system zone without VTIMEZONE",
         event("DTSTART;TZID=Europe/Berlin:20260302T100000\nDTEND;TZID=Europe/Berlin:20260302T110000\n"),
         b.date(2026, 3, 2, 10), b.date(2026, 3, 2, 11), "Europe/Berlin"},
        {"Windows zone name with its VTIMEZONE",
         outlookZone + event("DTSTART;TZID=W. Europe Standard Time:20260302T100000\n"
                             "DTEND;TZID=W. Europe Standard Time:20260302T110000\n"),
         b.date(2026, 3, 2, 10), b.date(2026, 3, 2, 11), "Europe/Berlin"},
        {"Windows zone name alone",
         event("DTSTART;TZID=Eastern Standard Time:20260302T100000\nDTEND;TZID=Eastern Standard Time:20260302T110000\n"),
         york.date(2026, 3, 2, 10), york.date(2026, 3, 2, 11), "America/New_York"},
        {"zone path with a prefix",
         event("DTSTART;TZID=/freeassociation.sourceforge.net/Tzfile/Europe/Berlin:20260302T100000\n"
               "DURATION:PT90M\n"),
         b.date(2026, 3, 2, 10), b.date(2026, 3, 2, 11, 30), "Europe/Berlin"},
        {"zone defined only in the file",
         ownZone + event("DTSTART;TZID=Somewhere Custom:20260302T100000\nDTEND;TZID=Somewhere Custom:20260302T110000\n"),
         Date::fromUnix(1772427600), Date::fromUnix(1772431200), std::nullopt},
        {"floating time in the local zone",
         event("DTSTART:20260302T100000\nDTEND:20260302T110000\n"),
         b.date(2026, 3, 2, 10), b.date(2026, 3, 2, 11), std::nullopt},
        {"UTC", event("DTSTART:20260302T100000Z\nDTEND:20260302T110000Z\n"),
         Date::fromUnix(1772445600), Date::fromUnix(1772449200), "UTC"},
        {"timed without an end is a moment", event("DTSTART;TZID=Europe/Berlin:20260302T100000\n"),
         b.date(2026, 3, 2, 10), b.date(2026, 3, 2, 10), "Europe/Berlin"},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto events = readOne(calendarText(c.body));
        // Stops the test when the count is off, since the lines below index the first event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].startDate, c.start);
        EXPECT_EQ(events[0].endDate, c.end);
        EXPECT_FALSE(events[0].isAllDay);
        // Compares zone ids as optionals, so that a missing zone and a wrong one both fail,
        // without reading through an empty value.
        EXPECT_EQ(events[0].timeZone ? std::optional(events[0].timeZone->id()) : std::nullopt, c.zone);
    }
}

// The end is the midnight after the last day: DTEND 4 March covers the 2nd and 3rd, and without
// DTEND the event ends at the start of the 3rd. Both midnights are Berlin's, and no zone is
// reported.
TEST_F(IcsReadingTest, DayEventsAreLocalDates)
{
    const DayCalendar b = berlin();
    struct Case {
        QByteArray lines;
        Date end;
    } cases[] = {
        {"DTSTART;VALUE=DATE:20260302\nDTEND;VALUE=DATE:20260304\n", b.date(2026, 3, 4)},
        {"DTSTART;VALUE=DATE:20260302\n", b.date(2026, 3, 3)}, // no end: the one day
    };
    for (const Case& c : cases) {
        const auto events = readOne(calendarText(event(c.lines)));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0].isAllDay);
        EXPECT_EQ(events[0].startDate, b.date(2026, 3, 2));
        EXPECT_EQ(events[0].endDate, c.end);
        EXPECT_FALSE(events[0].timeZone);
    }
}

TEST_F(IcsReadingTest, ByteOrderMarkAndLineEndsDoNotMatter)
{
    // The note is folded over two lines. Unfolding drops the line break and one space; the second
    // space belongs to the text and keeps "that" and "goes" apart.
    QByteArray text = calendarText(event("DTSTART:20260302T100000Z\nDESCRIPTION:a long note that\n  goes on\n"));
    text.replace("\n", "\r\n");
    const auto events = readOne("\xEF\xBB\xBF" + text);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "Talk");
    EXPECT_EQ(events[0].notes, "a long note that goes on");
}

TEST_F(IcsReadingTest, AnUnreadableFileIsSkippedAndTheRestReads)
{
    put("c/broken.ics", "this is no calendar");
    put("c/good.ics", calendarText(event("DTSTART:20260302T100000Z\n")));
    const auto events = store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fileId, "c/good.ics");
}

TEST_F(IcsReadingTest, FieldsReadAsWritten)
{
    // Set before the read and in other letter case than the file's addresses: matching the user
    // must ignore case.
    defaults_.setStringList("ownAddresses", {"Me@Example.com"});
    const auto events = readOne(calendarText(
        "BEGIN:VEVENT\nUID:u/1\nDTSTART:20260302T100000Z\nSUMMARY:\nLOCATION:Room 1\nURL:https://example.com/x\n"
        "ORGANIZER;CN=Me:mailto:me@example.com\n"
        "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.com\n"
        "ATTENDEE;PARTSTAT=DELEGATED:MAILTO:me@example.com\nATTENDEE:mailto:bo@example.com\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nUID:u2\nDTSTART:20260303T100000Z\nEND:VEVENT\n"));
    ASSERT_EQ(events.size(), 2u);
    const VdirEvent& first = events[0];
    // An optional without a value does not equal QString(), so this passes only when the title is
    // there and empty.
    EXPECT_EQ(first.title, QString()); // empty, not absent
    EXPECT_FALSE(events[1].title);
    EXPECT_EQ(first.location, "Room 1");
    EXPECT_EQ(first.url, "https://example.com/x");
    EXPECT_EQ(first.uid, "u/1");
    EXPECT_EQ(first.fileId, "c/event.ics");
    EXPECT_EQ(first.calendar.calendarPath, "c");
    ASSERT_TRUE(first.organizer);
    EXPECT_TRUE(first.organizer->isCurrentUser);
    ASSERT_EQ(first.attendees.size(), 3u);
    EXPECT_EQ(first.attendees[0], (VdirParticipant{"Ann", "mailto:ann@example.com", false, VdirParticipant::Accepted}));
    // The address keeps its capital MAILTO: as written, and is still recognised as the user's own.
    EXPECT_EQ(first.attendees[1], (VdirParticipant{std::nullopt, "MAILTO:me@example.com", true, VdirParticipant::Delegated}));
    EXPECT_EQ(first.attendees[2].participantStatus, VdirParticipant::Pending);
    EXPECT_FALSE(first.hasRecurrenceRules());
}

// One line per event, its title ("-" when absent) and its start in UTC, in the order the events
// came, so a comparison also checks the order.
QStringList seen(const std::vector<VdirEvent>& events)
{
    QStringList found;
    for (const auto& e : events)
        found.append(e.title.value_or("-") + " " + e.startDate.toIsoString());
    return found;
}

// The rule gives 2, 9, 16, 23 and 30 March. The 9th is excluded, the 11th added, the 16th moved to
// the 17th, and the 23rd cancelled by an id in UTC, 09:00Z, which must match 10:00 in Berlin. The
// 30th stays at 10:00 local time, which is 08:00Z after the clocks change, where the 2nd was
// 09:00Z.
TEST_F(IcsReadingTest, SeriesMergeRemovedChangedAndCancelledOccurrences)
{
    const auto events = readOne(calendarText(
        "BEGIN:VEVENT\nUID:s\nDTSTART;TZID=Europe/Berlin:20260302T100000\nDURATION:PT1H\nSUMMARY:Weekly\n"
        "RRULE:FREQ=WEEKLY;COUNT=5\nEXDATE;TZID=Europe/Berlin:20260309T100000\n"
        "RDATE;TZID=Europe/Berlin:20260311T080000\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID;TZID=Europe/Berlin:20260316T100000\n"
        "DTSTART;TZID=Europe/Berlin:20260317T120000\nDURATION:PT1H\nSUMMARY:Moved\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20260323T090000Z\nSTATUS:CANCELLED\n"
        "DTSTART;TZID=Europe/Berlin:20260323T100000\nSUMMARY:Weekly\nEND:VEVENT\n"));
    EXPECT_EQ(seen(events), QStringList({"Weekly 2026-03-02T09:00:00.000Z", "Weekly 2026-03-11T07:00:00.000Z",
                                         "Moved 2026-03-17T11:00:00.000Z", "Weekly 2026-03-30T08:00:00.000Z"}));
    for (const auto& e : events) {
        EXPECT_TRUE(e.hasRecurrenceRules());
        EXPECT_EQ(e.uid, "s");
    }
    // A moved occurrence still carries the time the series had planned for it, not its new start
    // on the 17th.
    EXPECT_EQ(events[2].occurrenceDate, berlin().date(2026, 3, 16, 10));
}

TEST_F(IcsReadingTest, ChangedOccurrencesFindTheirSeriesAmongManyEvents)
{
    // Changes after twenty other events of their own: each still finds its series.
    QByteArray text = "BEGIN:VEVENT\nUID:s\nDTSTART:20260302T090000Z\nDURATION:PT1H\nSUMMARY:Weekly\n"
                      "RRULE:FREQ=WEEKLY;COUNT=2\nEND:VEVENT\n";
    for (int i = 0; i < 20; ++i)
        text += "BEGIN:VEVENT\nUID:one-" + QByteArray::number(i) + "\nDTSTART:20260320T090000Z\nDURATION:PT1H\n"
                "SUMMARY:Once\nEND:VEVENT\n";
    text += "BEGIN:VEVENT\nUID:t\nDTSTART:20260325T090000Z\nDURATION:PT1H\nSUMMARY:Daily\n"
            "RRULE:FREQ=DAILY;COUNT=2\nEND:VEVENT\n"
            "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20260309T090000Z\nDTSTART:20260310T110000Z\nDURATION:PT1H\n"
            "SUMMARY:Moved\nEND:VEVENT\n"
            "BEGIN:VEVENT\nUID:t\nRECURRENCE-ID:20260326T090000Z\nDTSTART:20260326T090000Z\nSTATUS:CANCELLED\n"
            "SUMMARY:Daily\nEND:VEVENT\n";
    const QStringList found = seen(readOne(calendarText(text)));
    EXPECT_EQ(found.filter(QStringLiteral("Once ")).size(), 20);
    EXPECT_EQ(found.filter(QRegularExpression(QStringLiteral("^(Weekly|Moved|Daily) "))),
              QStringList({"Weekly 2026-03-02T09:00:00.000Z", "Moved 2026-03-10T11:00:00.000Z",
                           "Daily 2026-03-25T09:00:00.000Z"}));
}

// An invitation to a single date of a series has a RECURRENCE-ID but no event with the rule. It
// must show at its own start, 11:00 in Berlin, and not count as repeating.
TEST_F(IcsReadingTest, AChangedOccurrenceWithoutItsSeriesReadsAlone)
{
    const auto events = readOne(calendarText(
        "BEGIN:VEVENT\nUID:x\nRECURRENCE-ID;TZID=Europe/Berlin:20260316T100000\n"
        "DTSTART;TZID=Europe/Berlin:20260316T110000\nDTEND;TZID=Europe/Berlin:20260316T120000\n"
        "SUMMARY:Invited once\nEND:VEVENT\n"));
    EXPECT_EQ(seen(events), QStringList({"Invited once 2026-03-16T10:00:00.000Z"}));
    EXPECT_FALSE(events[0].hasRecurrenceRules());
}

// The occurrence of 4 March would start at 15:00:00Z, one second after the end. Were the end taken
// as New York time, 14:59:59 there, that occurrence would wrongly be let in.
TEST_F(IcsReadingTest, AnEndInUtcStopsAZonedSeriesWhereItSays)
{
    // 14:59:59 UTC is 09:59:59 in New York: the 10:00 of that day is already past the end.
    const auto events = readOne(calendarText(
        "BEGIN:VEVENT\nUID:d\nDTSTART;TZID=America/New_York:20260302T100000\nSUMMARY:Daily\n"
        "RRULE:FREQ=DAILY;UNTIL=20260304T145959Z\nEND:VEVENT\n"));
    EXPECT_EQ(seen(events), QStringList({"Daily 2026-03-02T15:00:00.000Z", "Daily 2026-03-03T15:00:00.000Z"}));
}

// Both series began in 2010, so the phase must hold over 16 years: 10 March 2026 is 5908 days
// after 5 January 2010, exactly 422 fortnights.
TEST_F(IcsReadingTest, AnOldEndlessSeriesReadsOnlyTheWindow)
{
    const auto events = readOne(calendarText(
        "BEGIN:VEVENT\nUID:o\nDTSTART;VALUE=DATE:20100104\nSUMMARY:Standup\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO,TH\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:p\nDTSTART;TZID=Europe/Berlin:20100105T090000\nDURATION:PT15M\nSUMMARY:Fortnight\n"
        "RRULE:FREQ=WEEKLY;INTERVAL=2\nEND:VEVENT\n"));
    QStringList days;
    // The day is taken in Berlin, because a whole day starting at local midnight on 2 March is
    // still 1 March in UTC.
    for (const auto& e : events)
        days.append(e.title.value_or("") + " " + QString::number(berlin().components(e.startDate).day));
    // Occurrences come series by series, not merged by date: Fortnight 10 follows Standup 30.
    EXPECT_EQ(days, QStringList({"Standup 2", "Standup 5", "Standup 9", "Standup 12", "Standup 16", "Standup 19",
                                 "Standup 23", "Standup 26", "Standup 30", "Fortnight 10", "Fortnight 24"}));
}

} // namespace

TEST_F(IcsReadingTest, AFileShowsItsOwnOccurrencesWhenTheyDifferFromItsItems)
{
    // Occurrences equal to the items are kept once; any difference keeps them apart.
    const QByteArray talk = "BEGIN:VEVENT\nUID:t\nDTSTART:20260302T100000Z\nDURATION:PT1H\nSUMMARY:Talk\nEND:VEVENT\n";
    const QByteArray moved = "BEGIN:VEVENT\nUID:t\nRECURRENCE-ID:20260302T100000Z\nDTSTART:20260302T120000Z\n"
                             "DURATION:PT1H\nSUMMARY:Moved\nEND:VEVENT\n";
    const QByteArray other = "BEGIN:VEVENT\nUID:o\nDTSTART:20260303T100000Z\nDURATION:PT1H\nSUMMARY:Other\nEND:VEVENT\n";
    struct Row {
        const char* name;
        QByteArray events;
        // Events as the file holds them, before changes are applied: a talk and its change are two
        // items but show one occurrence.
        size_t items;
        QStringList shown;
    };
    const Row rows[] = {
        {"one single event", talk, 1, {"Talk 2026-03-02T10:00:00.000Z"}},
        {"two single events", talk + other, 2, {"Talk 2026-03-02T10:00:00.000Z", "Other 2026-03-03T10:00:00.000Z"}},
        {"a single event replaced by its change", talk + moved, 2, {"Moved 2026-03-02T12:00:00.000Z"}},
        {"no event", {}, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto contents = IcsReader::read(calendarText(row.events), berlin().date(2026, 3, 1),
                                              berlin().date(2026, 4, 1), QTimeZone("Europe/Berlin"));
        // A calendar without events is still a successful read, with empty contents.
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->items.size(), row.items);
        EXPECT_EQ(seen(contents->occurrences()), row.shown);
        // A copy must list the same occurrences, so whatever tells them apart from the items has
        // to be copied along.
        const IcsReader::Contents copy = *contents;
        EXPECT_EQ(seen(copy.occurrences()), row.shown);
    }
}
