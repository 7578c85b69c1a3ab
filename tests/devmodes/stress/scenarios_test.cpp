// The sixteen scenarios as their tables build them, in Los Angeles, where both daylight-saving
// nights of 2026 fall inside the fixed-date scenarios.
#include "devmodes/stress/scenario_builder.h"
#include "devmodes/stress/stress_scenario.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// Builds the list of scenarios from a fixed zone and a fixed moment, then compares their events
// with dates, identifiers and texts written out by hand. Neither the machine's zone nor today's
// date enters into it. Expected times go through the same calendar as wall-clock values, while
// lengths are compared in elapsed seconds, which is how the daylight-saving nights show up. Many
// tests reach events by position, so adding or moving an event in a scenario's table shifts both
// those positions and the identifiers after it.
const DayCalendar losAngeles(QTimeZone(QByteArrayLiteral("America/Los_Angeles")));
// A Wednesday afternoon; every scenario but the fixed-date ones is built around its 10:07.
const Date wednesday = losAngeles.date(2026, 10, 14, 15, 0);

// Each test gets its own freshly built list. The lookups below return references into it, which
// hold as long as the test leaves the list alone.
struct Scenarios : testing::Test {
    QList<Stress::Scenario> all = Stress::scenarios(losAngeles, wednesday);

    // Searches by exact name. A miss records a failure and hands back the first scenario so that
    // the reference has something to bind to; later failures in that test may only follow from
    // this one.
    const Stress::Scenario& named(const QString& name) const
    {
        for (const Stress::Scenario& scenario : all) {
            if (scenario.name == name)
                return scenario;
        }
        ADD_FAILURE() << "no scenario " << name.toStdString();
        return all.first();
    }

    // Returns the first event with the title, so a repeated title gives the earliest in the list.
    // The fallback after a miss takes the scenario's first event, so ask only about scenarios that
    // have events.
    const CalEvent& titled(const QString& scenario, const QString& title) const
    {
        for (const CalEvent& event : named(scenario).events) {
            if (event->title == title)
                return event;
        }
        ADD_FAILURE() << "no event " << title.toStdString();
        return named(scenario).events.first();
    }

    // Turns a Los Angeles wall-clock time into a moment. With four arguments the last is the hour,
    // so wall(2026, 10, 15, 0) is midnight.
    static Date wall(int year, int month, int day, int hour, int minute = 0)
    {
        return losAngeles.date(year, month, day, hour, minute);
    }
};

// One row for each scenario. Identifiers run on from one scenario to the next, so a row's firstID
// is the previous firstID plus its count: weird-titles starts at 71 with 10 events, and midnight
// starts at 81. Changing one count moves every later firstID.
struct Expected {
    const char* name;
    int count;
    int firstID; // 0: no events
    Date now;
};

TEST_F(Scenarios, SixteenInOrderWithTheirCountsIdsAndMoments)
{
    const auto local = wall;
    const Date base = local(2026, 10, 14, 10, 7);
    const std::vector<Expected> table{
        {"empty", 0, 0, base},
        {"crowded", 70, 1, base},
        {"weird-titles", 10, 71, base},
        {"midnight", 7, 81, base},
        {"inverted", 6, 88, base},
        {"all-day", 24, 94, base},
        {"huge", 3100, 118, base},
        {"many-calendars", 45, 3218, base},
        {"trips", 37, 3263, base},
        {"trip-now", 31, 3300, base},
        {"year-end", 34, 3331, local(2026, 12, 31, 22, 30)},
        {"dst-back", 19, 3365, local(2026, 11, 1, 1, 30)},
        {"dst-forward", 19, 3384, local(2026, 3, 8, 3, 30)},
        {"late-night", 31, 3403, local(2026, 10, 14, 23, 59)},
        {"just-after-midnight", 31, 3434, local(2026, 10, 14, 0, 1)},
        {"taught", 62, 3465, base},
    };
    // The loop indexes both lists by the same number, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(all.size(), qsizetype(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        const Expected& row = table.at(i);
        const Stress::Scenario& scenario = all.at(qsizetype(i));
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scenario.name, QLatin1String(row.name));
        // Must stop the test on a mismatch, since the identifier loop below reads row.count
        // events.
        ASSERT_EQ(scenario.events.size(), row.count);
        EXPECT_EQ(scenario.now, row.now);
        EXPECT_EQ(scenario.home, losAngeles.zone());
        for (int k = 0; k < row.count; ++k)
            ASSERT_EQ(scenario.events.at(k)->id, QStringLiteral("e%1").arg(row.firstID + k)) << "position " << k;
        // Only "taught" comes with choices made beforehand; the others must have none.
        EXPECT_EQ(scenario.choices.size(), scenario.name == QLatin1String("taught") ? 4 : 0);
    }
    // 3465 + 62 - 1 = 3526, the end of the numbering over all the scenarios.
    EXPECT_EQ(all.last().events.last()->id, QStringLiteral("e3526"));
    EXPECT_EQ(Stress::scenarios(losAngeles, wednesday).at(1).events.first()->id, QStringLiteral("e1"))
        << "a second call counts from e1 again";
}

TEST_F(Scenarios, TheBuildersFillAttendeesAnswersAndNames)
{
    // A builder of its own starts numbering at e1, whatever the fixture's list has used. The five
    // events made below are therefore e1 to e5, and the last check relies on that.
    Stress::ScenarioBuilder b(losAngeles, wednesday);
    const Date start = b.at(0, 9, 0);
    const CalEvent alone = b.ev(QStringLiteral("Alone"), start, start + 3600, QStringLiteral("work"));
    EXPECT_TRUE(alone->people.isEmpty());
    // Without attendees or a declined option there is no answer at all, which is different from an
    // accepted one.
    EXPECT_EQ(alone->myResponse, std::nullopt);
    EXPECT_EQ(alone->repeats, std::nullopt);
    EXPECT_EQ(alone->source, CalEvent::Source::google);
    EXPECT_EQ(alone->account, Stress::ScenarioBuilder::me);
    EXPECT_EQ(alone->calendarName, QStringLiteral("Work"));

    const CalEvent three = b.ev(QStringLiteral("Three"), start, start + 3600, QStringLiteral("rtl"), {.people = 3});
    // Asking for three people gives four entries: the three others, then the user, who comes last
    // and carries the answer.
    ASSERT_EQ(three->people.size(), 4);
    EXPECT_EQ(three->people.at(2).name, QStringLiteral("Person 2"));
    EXPECT_EQ(three->people.at(2).email, QStringLiteral("p2@example.com"));
    EXPECT_TRUE(three->people.last().isSelf);
    EXPECT_EQ(three->people.last().response, QStringLiteral("accepted"));
    EXPECT_EQ(three->myResponse, QStringLiteral("accepted"));
    // The calendar's name is its identifier with the first letter raised, so "rtl" becomes "Rtl".
    EXPECT_EQ(three->calendarName, QStringLiteral("Rtl"));

    const CalEvent declinedAlone =
        b.ev(QStringLiteral("No"), start, start + 3600, QStringLiteral("me"), {.declined = true});
    EXPECT_TRUE(declinedAlone->people.isEmpty());
    // The answer is kept on the event even where there is no attendee entry to hold it.
    EXPECT_EQ(declinedAlone->myResponse, QStringLiteral("declined"));
    // With one other person there is an entry for the user too, and the refusal must appear there.
    const CalEvent declined = b.ev(QStringLiteral("No"), start, start + 3600, QStringLiteral("me"),
                                   {.people = 1, .declined = true});
    EXPECT_EQ(declined->people.last().response, QStringLiteral("declined"));

    const CalEvent numbered = b.numberedEvent(13);
    EXPECT_EQ(numbered->title, QStringLiteral("Cal 13 thing"));
    EXPECT_EQ(numbered->calendarID, QStringLiteral("calendar-13@example.com"));
    // Only the first letter changes; the rest of the address stays as it is.
    EXPECT_EQ(numbered->calendarName, QStringLiteral("Calendar-13@example.com"));
    EXPECT_EQ(numbered->start, b.at(5, 11, 0));
    EXPECT_EQ(numbered->end, b.at(5, 12, 0));
    EXPECT_EQ(numbered->id, QStringLiteral("e5")) << "every builder takes the next identifier";
}

TEST_F(Scenarios, RoutinesRepeatWithoutAttendeesAndOneAttendeeKeepsTheAnswer)
{
    // Positions 40 to 69, the last thirty of the seventy events, are the routines.
    for (const CalEvent& event : named(QStringLiteral("crowded")).events.mid(40)) {
        EXPECT_EQ(event->repeats, true);
        EXPECT_TRUE(event->people.isEmpty());
        EXPECT_EQ(event->myResponse, std::nullopt);
        EXPECT_EQ(event->calendarName, QStringLiteral("Me"));
    }
    // Crowded starts at e1, so position 48 is e49. This one falls on the Wednesday itself.
    const CalEvent& today = named(QStringLiteral("crowded")).events.at(48);
    EXPECT_EQ(today->id, QStringLiteral("e49"));
    EXPECT_EQ(today->start, wall(2026, 10, 14, 10, 30));
    EXPECT_EQ(today->end, wall(2026, 10, 14, 11, 0));
    // The thirty events after the first seven each have one attendee who isn't the user, so there
    // is a person but no answer of the user's own.
    for (const CalEvent& standup : named(QStringLiteral("trips")).events.mid(7)) {
        ASSERT_EQ(standup->people.size(), 1);
        EXPECT_FALSE(standup->people.first().isSelf);
        EXPECT_EQ(standup->people.first().email, std::nullopt);
        EXPECT_EQ(standup->myResponse, std::nullopt);
    }
}

// An overlap may end before it starts, and the scenario has to hand it on that way. Swapping or
// clamping the two times while building would take the hostile case away from the steps that are
// meant to meet it.
TEST_F(Scenarios, CrowdedPassesInvertedOverlapsOnUnchanged)
{
    const CalEvent& two = titled(QStringLiteral("crowded"), QStringLiteral("Overlap 2"));
    // Starts at 11:14 and ends at 11:00, fourteen minutes backwards.
    EXPECT_EQ(two->start, wall(2026, 10, 14, 11, 14));
    EXPECT_EQ(two->end, wall(2026, 10, 14, 11, 0));
    const CalEvent& seventeen = titled(QStringLiteral("crowded"), QStringLiteral("Overlap 17"));
    // Subtracting two moments gives seconds, so this event lasts one minute.
    EXPECT_EQ(seventeen->end - seventeen->start, 60);
    EXPECT_EQ(titled(QStringLiteral("crowded"), QStringLiteral("Overlap 3"))->people.size(), 4);
}

// Lengths are checked in different units on purpose: size() counts UTF-16 units, toUtf8().size()
// counts bytes and toUcs4() gives code points. Text that was trimmed, normalised or read in the
// wrong encoding would change at least one of them.
TEST_F(Scenarios, WeirdTitlesReachTheEventsCodePointForCodePoint)
{
    const QList<CalEvent>& events = named(QStringLiteral("weird-titles")).events;
    EXPECT_EQ(events.at(0)->title.size(), 340);
    // The trailing space has to survive, so nothing may trim the title on its way into the event.
    EXPECT_TRUE(events.at(0)->title.endsWith(QLatin1Char(' ')));
    EXPECT_EQ(events.at(0)->people.size(), 13);
    // Qt treats a null and an empty string as equal here, so either would pass.
    EXPECT_EQ(events.at(1)->title, QString());
    EXPECT_EQ(events.at(2)->title, QStringLiteral("   "));
    EXPECT_EQ(events.at(3)->title.toUtf8().size(), 56);
    EXPECT_EQ(events.at(3)->calendarName, QStringLiteral("Rtl"));
    EXPECT_EQ(events.at(5)->title.count(QLatin1Char('\n')), 2);
    EXPECT_EQ(events.at(6)->notes->size(), 55);
    // Ten bytes more than UTF-16 units shows that the notes hold characters outside ASCII.
    EXPECT_EQ(events.at(6)->notes->toUtf8().size(), 65);
    EXPECT_EQ(events.at(7)->title.size(), 35);
    // Placeholders and markup stay literal text; the doubled backslash is a single one in the
    // title.
    EXPECT_EQ(events.at(8)->title, QStringLiteral("%@ %d \\(x) {{}} <script>"));

    // e75: 会議 📅🚀, the family joined by three zero-width joiners, then "déjà vu".
    const CalEvent& e75 = events.at(4);
    EXPECT_EQ(e75->id, QStringLiteral("e75"));
    // As code points each emoji is one number, where UTF-16 would split it into a surrogate pair.
    const QList<uint> points = e75->title.toUcs4();
    const QList<uint> expected{0x4F1A, 0x8B70,  0x20,    0x1F4C5, 0x1F680, 0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467,
                               0x200D, 0x1F466, 0x20,    0x64,    0xE9,    0x6A,    0xE0,   0x20,    0x76,   0x75};
    EXPECT_EQ(points, expected);
    // The two ideographs take 3 bytes each, the six emoji 4 each, the three joiners 3 each, the
    // accented letters 2 each and the other six characters 1 each: 6 + 24 + 9 + 4 + 6 + 1 for the
    // first space makes 50.
    EXPECT_EQ(e75->title.toUtf8().size(), 50);
}

TEST_F(Scenarios, MidnightEventsEndAndStartExactlyAtMidnight)
{
    // The end is the first moment of the 15th, so an event on Wednesday evening has an end whose
    // date is Thursday.
    EXPECT_EQ(titled(QStringLiteral("midnight"), QStringLiteral("Ends at midnight"))->end, wall(2026, 10, 15, 0));
    EXPECT_EQ(titled(QStringLiteral("midnight"), QStringLiteral("Starts at midnight"))->start, wall(2026, 10, 16, 0));
    const CalEvent& month = titled(QStringLiteral("midnight"), QStringLiteral("Month-long"));
    EXPECT_EQ(month->start, wall(2026, 10, 4, 9));
    // Thirty calendar days, both ends at 9:00. Counted as 30 times 24 hours the end would fall at
    // 8:00, because the night of 1 November is an hour longer.
    EXPECT_EQ(month->end, wall(2026, 11, 3, 9)) << "calendar days across the clocks going back";
}

TEST_F(Scenarios, InvertedAndAllDayKeepTheirDatesAsBuilt)
{
    const QList<CalEvent>& inverted = named(QStringLiteral("inverted")).events;
    // An event of no length at all.
    EXPECT_EQ(inverted.at(0)->start, inverted.at(0)->end);
    EXPECT_GT(inverted.at(1)->start, inverted.at(1)->end);
    // 400 days before the Wednesday; the next event lies 400 days after it.
    EXPECT_EQ(inverted.at(3)->start, wall(2025, 9, 9, 9));
    EXPECT_EQ(inverted.at(4)->start, wall(2027, 11, 18, 9));
    EXPECT_TRUE(inverted.at(5)->isAllDay);
    EXPECT_EQ(inverted.at(5)->start, wall(2026, 10, 15, 0));
    // An all-day event whose end is a day before its start, kept in that order.
    EXPECT_EQ(inverted.at(5)->end, wall(2026, 10, 14, 0));

    // The end date is the day after the last one covered: 14 to 15 October is one day, and 16 to
    // 19 October is three.
    struct Row {
        const char* title;
        QDate from, to;
        const char* cal;
    };
    for (const Row& row : {Row{"All day 0", {2026, 10, 14}, {2026, 10, 15}, "c0"},
                           Row{"All day 2", {2026, 10, 16}, {2026, 10, 19}, "c2"},
                           Row{"All day 4", {2026, 10, 15}, {2026, 10, 20}, "c4"},
                           Row{"All day 21", {2026, 10, 14}, {2026, 10, 16}, "c3"},
                           Row{"Three weeks", {2026, 10, 7}, {2026, 10, 28}, "work"}}) {
        SCOPED_TRACE(row.title);
        const CalEvent& event = titled(QStringLiteral("all-day"), QString::fromLatin1(row.title));
        EXPECT_TRUE(event->isAllDay);
        // Compared with the local start of each day, so an all-day event has to begin exactly at
        // midnight in this zone.
        EXPECT_EQ(event->start, losAngeles.startOfDay(row.from));
        EXPECT_EQ(event->end, losAngeles.startOfDay(row.to));
        EXPECT_EQ(event->calendarID, QLatin1String(row.cal));
    }
}

TEST_F(Scenarios, HugeHasAHundredOverlappingHoursOnEachOfThirtyOneDays)
{
    const QList<CalEvent>& events = named(QStringLiteral("huge")).events;
    QMap<QDate, int> perDay;
    for (const CalEvent& event : events)
        ++perDay[losAngeles.localDate(event->start)];
    // 31 days with 100 events each account for the 3100 in the table above.
    ASSERT_EQ(perDay.size(), 31);
    // The map is sorted by date, so its first key is the earliest day, eight days before the
    // Wednesday.
    EXPECT_EQ(perDay.firstKey(), QDate(2026, 10, 6));
    for (const int count : perDay)
        EXPECT_EQ(count, 100);
    const CalEvent& first = events.first();
    EXPECT_EQ(first->id, QStringLiteral("e118"));
    EXPECT_EQ(first->title, QStringLiteral("Busy 0"));
    EXPECT_EQ(first->start, wall(2026, 10, 6, 6));
    EXPECT_EQ(first->end, wall(2026, 10, 6, 7));
    EXPECT_EQ(first->calendarID, QStringLiteral("c0"));
    const CalEvent& sixteen = events.at(16);
    EXPECT_EQ(sixteen->start, wall(2026, 10, 6, 6, 56));
    EXPECT_EQ(sixteen->people.size(), 2);
}

TEST_F(Scenarios, TripsYearEndAndTheEndsOfTheDay)
{
    // One stay ends at the very moment the next begins, leaving neither a gap nor an overlap
    // between the hotels.
    EXPECT_EQ(titled(QStringLiteral("trips"), QStringLiteral("Stay at Hilton Hawaiian Village Honolulu"))->end,
              titled(QStringLiteral("trips"), QStringLiteral("Stay at Park Hyatt Auckland"))->start);
    EXPECT_EQ(titled(QStringLiteral("trips"), QStringLiteral("Dentist"))->location->size(), 28);

    const Stress::Scenario& yearEnd = named(QStringLiteral("year-end"));
    // Weekdays count from 1 for Sunday, so Thursday is 5; Qt's own dayOfWeek would give 4.
    EXPECT_EQ(losAngeles.weekday(yearEnd.now), 5) << "a Thursday";
    const CalEvent& party = titled(QStringLiteral("year-end"), QStringLiteral("New Year's party"));
    // The party has begun by 22:30 and ends at 2:00, so it is under way at now and crosses into
    // the new year.
    EXPECT_LT(party->start, yearEnd.now);
    EXPECT_EQ(party->end, wall(2027, 1, 1, 2));
    // The end isn't included, so the holiday's last day is 2 January.
    EXPECT_EQ(titled(QStringLiteral("year-end"), QStringLiteral("Holiday"))->end, wall(2027, 1, 3, 0));
    EXPECT_EQ(titled(QStringLiteral("year-end"), QStringLiteral("First meeting of the year"))->start,
              wall(2027, 1, 4, 9));
    // Three single events come first. The other 31 match the 31 days from 21 December to 20
    // January.
    EXPECT_EQ(yearEnd.events.at(3)->start, wall(2026, 12, 21, 7));
    EXPECT_EQ(yearEnd.events.last()->start, wall(2027, 1, 20, 7));

    const Stress::Scenario& late = named(QStringLiteral("late-night"));
    EXPECT_EQ(late.events.last()->title, QStringLiteral("Tomorrow's first"));
    // From 23:59 to 6:00 the next morning is six hours and one minute.
    EXPECT_EQ(late.events.last()->start - late.now, 6 * 3600 + 60);
    const Stress::Scenario& early = named(QStringLiteral("just-after-midnight"));
    EXPECT_EQ(late.now - early.now, 23 * 3600 + 58 * 60);
    // The event runs across 0:01, so it began before now and isn't over.
    EXPECT_LT(early.events.last()->start, early.now);
    EXPECT_GT(early.events.last()->end, early.now);
}

TEST_F(Scenarios, TheClocksGoingBackRepeatTheHourOfNow)
{
    const Stress::Scenario& back = named(QStringLiteral("dst-back"));
    // 1:30 comes twice on this night. An offset of seven hours means summer time still holds, so
    // now is the earlier one and the change lies ahead.
    EXPECT_EQ(losAngeles.secondsFromUtc(back.now), -7 * 3600) << "the first of the two 1:30s";
    const CalEvent& across = back.events.first();
    EXPECT_EQ(across->end - across->start, 3.5 * 3600) << "00:30 to 03:00 takes an hour more that night";
    EXPECT_LT(across->start, back.now);
    EXPECT_GT(across->end, back.now);
    // From position 2 on, seventeen events match the seventeen days from 24 October to 9 November,
    // with the change between them. The start stays at 7:00 on both sides of it.
    EXPECT_EQ(back.events.at(2)->start, wall(2026, 10, 24, 7));
    EXPECT_EQ(back.events.last()->start, wall(2026, 11, 9, 7));
}

TEST_F(Scenarios, TheClocksGoingForwardSkipTheHourOfTwoThirty)
{
    const Stress::Scenario& forward = named(QStringLiteral("dst-forward"));
    // The moment is 3:30, after the jump, so summer time already applies.
    EXPECT_EQ(losAngeles.secondsFromUtc(forward.now), -7 * 3600);
    const CalEvent& across = forward.events.at(0);
    EXPECT_EQ(across->end - across->start, 1.5 * 3600);
    const CalEvent& missing = forward.events.at(1);
    EXPECT_EQ(missing->title, QStringLiteral("At 2:30 that doesn't exist"));
    // 2:30 moves to 3:00, the first moment after the gap, and not to 3:30. With its end at now the
    // event lasts half an hour.
    EXPECT_EQ(missing->start, wall(2026, 3, 8, 3, 0)) << "the next time that exists";
    EXPECT_EQ(missing->end, forward.now);
    EXPECT_EQ(forward.events.at(2)->start, wall(2026, 2, 28, 7));
}

TEST_F(Scenarios, TaughtChoosesTheSeriesAwayAndTheOneOffIn)
{
    const Stress::Scenario& taught = named(QStringLiteral("taught"));
    const QHash<QString, bool> choices{{QStringLiteral("lunch"), false},
                                       {QStringLiteral("daily sync"), false},
                                       {QStringLiteral("one-off"), true},
                                       {QString(), true}};
    // The hash is compared as a whole, so a fifth choice would fail as surely as a missing one;
    // order plays no part.
    EXPECT_EQ(taught.choices, choices);
    const CalEvent& declined = titled(QStringLiteral("taught"), QStringLiteral("Declined thing"));
    // Three others and the user, whose entry comes last, as the builder test above has it.
    EXPECT_EQ(declined->people.size(), 4);
    EXPECT_EQ(declined->people.last().response, QStringLiteral("declined"));
    EXPECT_EQ(declined->myResponse, QStringLiteral("declined"));
}

} // namespace
