/*
 * Checks how one typed line becomes a title, start, length, place and person, or a request to join
 * or share. Most cases are table rows run against a fixed Wednesday at 10:00, through a helper
 * that builds a Phrase and compares its fields. Further tests look at the ranges recorded for each
 * part, at letters whose case mapping changes their length, and at New York days when the clock
 * moves. The moment and the calendar are passed in, so the rows don't depend on the day the tests
 * run.
 */
#include "command/phrase.h"

#include "command_moments.h"

#include <gtest/gtest.h>

using namespace command_moments;

namespace {

// One typed text and the full reading expected of it. The name goes into the failure trace, since
// many rows share the same assertions.
struct Reading {
    const char* name;
    QString text;
    // Whether a time already gone today moves on a day. "call mom 9am" read at 10:00 starts on
    // 10-01 with it and on 09-30 without it.
    bool rolls;
    QString title;
    QString start;            // "-" for none
    int minutes;
    std::optional<QString> place;
    std::optional<QString> who;
};

// Uses the same calendar to read the phrase and to print its start. With two different zones a
// correct start would print as the wrong wall time.
void expectReading(const Reading& row, const DayCalendar& calendar, Date now)
{
    SCOPED_TRACE(row.name);
    const Phrase phrase(row.text, now, row.rolls, calendar);
    EXPECT_EQ(phrase.kind, Phrase::Kind::event);
    EXPECT_EQ(phrase.title, row.title);
    EXPECT_EQ(shown(phrase.start, calendar), row.start);
    EXPECT_EQ(phrase.minutes, row.minutes);
    EXPECT_EQ(phrase.place, row.place);
    EXPECT_EQ(phrase.who, row.who);
    // The typed text must come back unchanged, whatever was cut from it or capitalised for the
    // title.
    EXPECT_EQ(phrase.raw, row.text);
}

// A short name for the table. It converts to an empty value in both optional columns.
const std::nullopt_t none = std::nullopt;

} // namespace

// Words count as days or times only when whole, so "monthly" isn't Monday. A day alone sets no
// start: "review on fri" stays without one. A weekday whose time is gone today jumps a week, so
// "wed 9am" gives 10-07, while a plain "9am" moves one day and "today 9am" stays in the past.
TEST(Phrase, ReadsTheGrammarsCases)
{
    // Bare hours from the table: "call 3" means 15:00 and "dinner at 8" means 20:00, but 13 is no
    // time. With minutes the 24-hour clock applies, so "9:30" is the morning and rolls to 10-01.
    // Lengths need "for" and are held between 5 and 1440 minutes: 0 min becomes 5, and 48 hours,
    // which is 2880 minutes, becomes 1440.
    const Reading rows[] = {
        {"friends is not friday", "dinner with friends 8pm", true, "Dinner with Friends", "09-30 20:00", 60, none, "Friends"},
        {"monthly is not monday", "monthly review 3pm", true, "Monthly review", "09-30 15:00", 30, none, none},
        {"wedding is not wednesday", "wedding rehearsal 5pm", true, "Wedding rehearsal", "09-30 17:00", 30, none, none},
        {"bare 8 with an evening word", "dinner at 8", true, "Dinner at", "09-30 20:00", 60, none, none},
        {"tonight at 9", "drinks tonight at 9", true, "Drinks at", "09-30 21:00", 30, none, none},
        {"noon is no place", "lunch at noon", true, "Lunch at", "09-30 12:00", 60, none, none},
        {"noon on friday", "lunch at noon friday", true, "Lunch at", "10-02 12:00", 60, none, none},
        {"place then friday", "lunch at tartine friday", true, "Lunch", "-", 60, "Tartine", none},
        {"day of the month is no hour", "dentist oct 12 3pm", true, "Dentist oct 12", "09-30 15:00", 30, none, none},
        {"1:1 is no time", "1:1 with sam", true, "1:1 with Sam", "-", 30, none, "Sam"},
        {"a time gone rolls a day", "call mom 9am", true, "Call mom", "10-01 09:00", 30, none, none},
        {"without rolling it stays", "call mom 9am", false, "Call mom", "09-30 09:00", 30, none, none},
        {"today's weekday gone: next week", "wed 9am", true, "New event", "10-07 09:00", 30, none, none},
        {"a named day never rolls", "today 9am", true, "New event", "09-30 09:00", 30, none, none},
        {"24:00 is no time", "call 24:00", true, "Call 24:00", "-", 30, none, none},
        {"minute 75 is no time", "meeting 11:75", true, "Meeting 11:75", "-", 30, none, none},
        {"25pm is no time", "x 25pm", true, "X 25pm", "-", 30, none, none},
        {"0am is midnight, rolled", "0am", true, "New event", "10-01 00:00", 30, none, none},
        {"12am is midnight, rolled", "12am", true, "New event", "10-01 00:00", 30, none, none},
        {"12pm is noon", "12pm", true, "New event", "09-30 12:00", 30, none, none},
        {"midnight ends the day", "midnight", true, "New event", "10-01 00:00", 30, none, none},
        {"midday", "midday", true, "New event", "09-30 12:00", 30, none, none},
        {"noon tomorrow", "noon tomorrow", true, "New event", "10-01 12:00", 30, none, none},
        {"25pm with a meal", "dinner at 25pm", true, "Dinner at 25pm", "-", 60, none, none},
        {"twenty digits", "for 99999999999999999999 hours", true, "For 99999999999999999999 hours", "-", 30, none, none},
        {"dotted capital I", "İstanbul trip at İzmir fri 3pm", true, "İstanbul trip", "10-02 15:00", 30, "İzmir", none},
        {"13h is no time", "déjeuner à 13h", true, "Déjeuner à 13h", "-", 30, none, none},
        {"for 90 min", "run for 90 min", true, "Run", "-", 90, none, none},
        {"for 2 hours: the 2 is no time", "run for 2 hours", true, "Run", "-", 120, none, none},
        {"floor of 5", "run for 0 min", true, "Run", "-", 5, none, none},
        {"ceiling of a day", "retreat for 48 hours", true, "Retreat", "-", 1440, none, none},
        {"a length needs for", "gym 45 min", true, "Gym 45 min", "-", 30, none, none},
        {"bare 3 is afternoon", "call 3", true, "Call", "09-30 15:00", 30, none, none},
        {"bare 13 is no time", "room 13", true, "Room 13", "-", 30, none, none},
        {"minutes take the 24-hour clock", "sync 9:30", true, "Sync", "10-01 09:30", 30, none, none},
        {"at before a time stays", "standup at 11", true, "Standup at", "09-30 11:00", 30, none, none},
        {"on before a day stays", "review on fri", true, "Review on", "-", 30, none, none},
        {"place runs to a stop word", "coffee at blue bottle with ann tomorrow 4pm", true,
         "Coffee with Ann", "10-01 16:00", 30, "Blue Bottle", "Ann"},
        {"only at", "at", true, "At", "-", 30, none, none},
        {"only @", "@", true, "@", "-", 30, none, none},
        {"only with", "with", true, "With", "-", 30, none, none},
        {"a day word alone after at", "at fri", true, "New event", "-", 30, "Fri", none},
        {"a day word as the place", "lunch at sun", true, "Lunch", "-", 60, "Sun", none},
        {"a place holding a day word", "dinner at the wedding", true, "Dinner", "-", 60, "The Wedding", none},
        {"half-typed day word", "lunch at tartine frid", true, "Lunch", "-", 60, "Tartine Frid", none},
    };
    // The expected starts are wall times, so the calendar given here must be the one wednesday()
    // was built for.
    for (const Reading& row : rows)
        expectReading(row, DayCalendar::current(), wednesday());
}

TEST(Phrase, MendedCases)
{
    // A number after a month name is a day of the month, not an hour: in "dentist october 12 3pm"
    // the 12 stays in the title and 3pm is the time. The guard must match whole words, because
    // "doctor" contains "oct" and "summary" contains "mar". The "@" sign opens a place only with a
    // blank after it, so "@hq" stays in the title.
    const Reading rows[] = {
        // A month guard inside a word hid these times.
        {"mark is no month", "coffee with mark 3pm", true, "Coffee with Mark", "09-30 15:00", 30, none, "Mark"},
        {"doctor is no month", "doctor 3pm", true, "Doctor", "09-30 15:00", 30, none, none},
        {"summary is no month", "summary 4pm", true, "Summary", "09-30 16:00", 30, none, none},
        {"a whole month word still guards", "dentist october 12 3pm", true, "Dentist october 12", "09-30 15:00", 30, none, none},
        {"an abbreviated month with a dot", "dentist sept. 12 3pm", true, "Dentist sept. 12", "09-30 15:00", 30, none, none},
        // "@" after a blank.
        {"@ after a blank", "review @ hq", true, "Review", "-", 30, "Hq", none},
        {"@ glued to the place", "review @hq 3pm", true, "Review @hq", "09-30 15:00", 30, none, none},
        // "midday" ends a place.
        {"midday after a place", "lunch at cafe midday", true, "Lunch", "09-30 12:00", 60, "Cafe", none},
    };
    for (const Reading& row : rows)
        expectReading(row, DayCalendar::current(), wednesday());
}

// Join and share are matched at the start of the text, in either case and without a word boundary,
// so "joint review" is a join and "shareholder meeting" a share. The same word further in, as in
// "meet to share notes", leaves an event.
TEST(Phrase, RequestsEndTheReading)
{
    struct Row {
        QString text;
        Phrase::Kind kind;
    } rows[] = {
        {"", Phrase::Kind::empty},
        {" \t ", Phrase::Kind::empty},
        {"join", Phrase::Kind::join},
        {"joint review 3pm", Phrase::Kind::join},
        {"Share my week", Phrase::Kind::share},
        {"shareholder meeting", Phrase::Kind::share},
        {"send free time to ann tomorrow", Phrase::Kind::share},
        {"meet to share notes", Phrase::Kind::event},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const Phrase phrase(row.text, wednesday(), true);
        EXPECT_EQ(phrase.kind, row.kind);
        // An event has a title and perhaps parts, so the checks for untouched fields below don't
        // apply to it.
        if (row.kind == Phrase::Kind::event)
            continue;
        // Reading stops once a request is found. "joint review 3pm" therefore has no start and the
        // default 30 minutes, although it holds a time.
        EXPECT_TRUE(phrase.title.isEmpty());
        EXPECT_TRUE(phrase.parts.isEmpty());
        EXPECT_FALSE(phrase.start);
        EXPECT_EQ(phrase.minutes, 30);
    }
}

// Ranges must index the text as typed. Lower-casing İ can give two code units, so offsets taken
// from a lowered copy would slip by one for each such letter before them, and by three after
// "İİİ". Parts are recorded as day, time, length, who and place, not in the order typed: Tartine
// comes last although it stands before FRIDAY.
TEST(Phrase, RangesAreOfTheTypedText)
{
    struct Row {
        QString text;
        QStringList covered; // in recorded order, "part:text"
    } rows[] = {
        {"İstanbul trip at İzmir fri 3pm", {"day:fri", "time:3pm", "place:İzmir"}},
        {"İİİ lunch with İlker at noon", {"time:noon", "who:İlker"}},
        {"Lunch at Tartine FRIDAY 1:30 PM for 45 MIN with Bo",
         {"day:FRIDAY", "time:1:30 PM", "length:for 45 MIN", "who:Bo", "place:Tartine"}},
        {"dinner at the wedding fri", {"day:fri", "place:the wedding"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const Phrase phrase(row.text, wednesday(), true);
        QStringList covered;
        // Cuts each range out of the typed text again, so a start or length that is off by one
        // shows up as a wrong word.
        for (const Phrase::Entry& entry : phrase.parts)
            covered.append(Phrase::rawValue(entry.part) + u':' + row.text.mid(entry.range.start, entry.range.length()));
        EXPECT_EQ(covered, row.covered);
    }
}

// Cutting "noon" out at a shifted offset would damage the letters around it. The "at" stays
// because a time follows it, not a place.
TEST(Phrase, DottedCapitalKeepsTheTitleWhole)
{
    const Phrase phrase(QStringLiteral("İİİ lunch with İlker at noon"), wednesday(), true);
    EXPECT_EQ(phrase.title, QStringLiteral("İİİ lunch with İlker at"));
    EXPECT_EQ(phrase.who, QStringLiteral("İlker"));
    EXPECT_EQ(shown(phrase.start), QStringLiteral("09-30 12:00"));
}

TEST(Phrase, PartNamesRoundTrip)
{
    for (Phrase::Part part : {Phrase::Part::day, Phrase::Part::time, Phrase::Part::length, Phrase::Part::who,
                              Phrase::Part::place})
        EXPECT_EQ(Phrase::partFromRawValue(Phrase::rawValue(part)), part);
    // Names are matched with their case, and an unknown one gives no part instead of a default.
    EXPECT_FALSE(Phrase::partFromRawValue(QStringLiteral("Day")));
    EXPECT_FALSE(Phrase::partFromRawValue(QString()));
}

// New York moves its clocks on Sunday 8 March 2026 (02:00 → 03:00) and Sunday 1 November 2026
// (02:00 → 01:00); times set on those days take the first moment that exists, and the earlier
// of two.
TEST(Phrase, DaylightSavingDaysInNewYork)
{
    // Passed to every phrase below, so the results don't hang on the zone of the machine.
    const DayCalendar newYork(QTimeZone("America/New_York"));
    const Date springWednesday = newYork.date(2026, 3, 4, 10, 0);
    const Date fallWednesday = newYork.date(2026, 10, 28, 10, 0);
    const Date saturday = newYork.date(2026, 3, 7, 10, 0);
    struct Row {
        const char* name;
        QString text;
        Date now;
        // Expected in UTC, because a wall time alone can't tell the two 1:30s of the autumn day
        // apart.
        QString start;
    } rows[] = {
        {"a time in the gap takes its end", "sun 2:30am", springWednesday, "2026-03-08T07:00:00.000Z"},
        {"a repeated time takes the first", "sun 1:30am", fallWednesday, "2026-11-01T05:30:00.000Z"},
        {"rolling over the change keeps the wall time", "call 9am", saturday, "2026-03-08T13:00:00.000Z"},
        {"midnight before the change", "sat midnight", springWednesday, "2026-03-08T05:00:00.000Z"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Phrase phrase(row.text, row.now, true, newYork);
        // Stops before the start is dereferenced, which an empty optional doesn't allow.
        ASSERT_TRUE(phrase.start);
        EXPECT_EQ(phrase.start->toIsoString(), row.start);
    }
}
