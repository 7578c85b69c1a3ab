// Repeating events changed through the adapter: one occurrence, or it and every later one, to
// a new time or another weekday; the same read-backs the repeating-event round trip expects.
#include "system_fixture.h"

#include "platform/calendarstore/series_readback.h"

#include "base/kelvoy_error.h"

#include <algorithm>

namespace {


class SystemSeriesTest : public SystemFixture, protected SeriesReadBack {
protected:
    [[nodiscard]] Seen seen() const { return readBack(system_->store(), calendar_.calendarPath); }

    // Access is asked for first, since the calendar is then made in the first source the adapter's
    // store lists. Every series below goes into this one calendar.
    void SetUp() override
    {
        ASSERT_TRUE(grant());
        calendar_ = system_->store().makeCalendar("Kelvoy series check", system_->store().sources().at(0));
    }



    // Looks a minute back and an hour ahead, then keeps only an event of this test's calendar that
    // starts within a second of the given time. A neighbour that merely overlaps the window is
    // passed over, and nothing found gives nullopt.
    [[nodiscard]] std::optional<CalEvent> eventAt(Date start) const
    {
        for (const CalEvent& event : system_->events(start - 60, start + 3600)) {
            if (event->calendarID == "a:" + calendar_.calendarPath && std::abs(event->start - start) < 1)
                return event;
        }
        return std::nullopt;
    }

    // Saves straight through the store, not the adapter, so the series exists before the adapter's
    // own changes are tried. Each occurrence lasts one hour.
    void newSeries(const QString& title, int day, int hour, RecurrenceRule rule)
    {
        VdirEvent event;
        event.title = title;
        event.startDate = slot(day, hour);
        event.endDate = slot(day, hour + 1);
        event.calendar = calendar_;
        event.recurrenceRules = {rule};
        system_->store().save(event, CalendarStore::Span::ThisEvent);
    }

    // Weekdays count from 1 for Sunday to 7 for Saturday, so weekly(2, 6) is six Mondays. A count
    // of 0 leaves the end unset and the series runs on for ever.
    static RecurrenceRule weekly(int weekday, int count = 0)
    {
        RecurrenceRule rule;
        rule.daysOfTheWeek = {{weekday, 0}};
        if (count > 0)
            rule.recurrenceEnd = RecurrenceRule::End{std::nullopt, count};
        return rule;
    }

    // The event is read afresh each time, so the adapter gets the occurrence as it stands after
    // the earlier steps. A failed assertion leaves only this helper, not the test that called it.
    void update(Date at, const QString& title, int day, int hour, bool future)
    {
        const auto event = eventAt(at);
        ASSERT_TRUE(event) << at.toIsoString().toStdString();
        system_->update(*event, title, slot(day, hour), slot(day, hour + 1), future);
    }



    VdirCalendar calendar_;
};

TEST_F(SystemSeriesTest, RepeatingEventsChangeAsTheRoundTripExpects)
{
    // The Mondays fall on days 0, 7, 14, 21, 28 and 35. Each step below works on what the one
    // before left, so the steps cannot be reordered.
    newSeries("Check", 0, 10, weekly(2, 6));
    EXPECT_EQ(seen(), expected(Step::Made)) << "six Mondays at 10:00";
    EXPECT_EQ((*eventAt(slot(7, 10)))->repeats, true) << "a repeating event reads as repeating";

    update(slot(7, 10), "Only", 7, 11, false);
    EXPECT_EQ(seen(), expected(Step::OnlyThis))
        << "only this event: one moves, the rest stay";

    update(slot(14, 10), "Later", 14, 9, true);
    EXPECT_EQ(seen(), expected(Step::FutureTime))
        << "all future, new time: this one and the rest move, the ones before stay";

    // Day 21 is looked up at 9:00 because the step before moved it there. The shift of one day
    // takes days 21, 28 and 35 to 22, 29 and 36.
    update(slot(21, 9), "Later", 22, 9, true);
    EXPECT_EQ(seen(), expected(Step::FutureDay))
        << "all future, another day: the rest repeat on Tuesdays";

    // Cuts the Tuesday series at its second time, day 29, which leaves day 22 standing.
    system_->remove(*eventAt(slot(29, 9)), true);
    EXPECT_EQ(seen(), expected(Step::RemoveFuture))
        << "delete all future: the ones before stay";

    system_->remove(*eventAt(slot(0, 10)), false);
    EXPECT_EQ(seen(), expected(Step::RemoveThis)) << "delete only this one: the rest stay";

    // Wednesdays on days 2, 9, 16 and so on. The change begins at day 16, so days 2 and 9 keep the
    // old title and weekday.
    newSeries("Always", 2, 14, weekly(4));
    update(slot(16, 14), "Thursdays", 17, 14, true);
    EXPECT_EQ(seen(), expected(Step::Endless))
        << "a series with no end: renamed and moved to Thursdays from its third time on";
}

TEST_F(SystemSeriesTest, ShiftingARuleMovesItsWeekdays)
{
    RecurrenceRule monthly;
    monthly.frequency = RecurrenceRule::Frequency::Monthly;
    monthly.daysOfTheMonth = {15};
    EXPECT_THROW(SystemCalendar::shifted(monthly, 1), KelvoyError) << "a monthly-on-the-15th series won't move a day";

    // All but the throwing case start from Monday, 2, and wrap within 1 to 7: six days on gives 8,
    // which becomes 1. The -7 row guards the sign, because (2 - 1 - 7) % 7 + 1 is -5 in C++, not
    // 2.
    const struct {
        int days;
        int weekday;
    } cases[] = {{-1, 1}, {6, 1}, {7, 2}, {1, 3}, {-7, 2}, {-8, 1}};
    for (const auto& c : cases) {
        const RecurrenceRule moved = SystemCalendar::shifted(weekly(2, 3), c.days);
        ASSERT_EQ(moved.daysOfTheWeek.size(), 1) << c.days;
        EXPECT_EQ(moved.daysOfTheWeek[0].dayOfTheWeek, c.weekday) << c.days;
        // The count of three must survive the shift, or a moved series would change its length.
        EXPECT_EQ(moved.recurrenceEnd, weekly(2, 3).recurrenceEnd);
    }
    EXPECT_EQ(SystemCalendar::shifted(weekly(7), 1).daysOfTheWeek[0].dayOfTheWeek, 1) << "Saturday to Sunday";
}

TEST_F(SystemSeriesTest, SeriesThatCannotMoveADayStayAsTheyWere)
{
    RecurrenceRule monthly;
    monthly.frequency = RecurrenceRule::Frequency::Monthly;
    monthly.daysOfTheMonth = {15};
    // Day 0 becomes 15 March 2026, so slot(0, 9) falls on the rule's own day of the month.
    base = berlin().date(2026, 3, 15);
    newSeries("Rent", 0, 9, monthly);
    const Seen before = seen();
    try {
        update(slot(0, 9), "Rent", 1, 9, true);
        ADD_FAILURE() << "moved a series on set dates";
    } catch (const KelvoyError& error) {
        EXPECT_EQ(error.message(), "This one repeats on set dates. Move the rest of it in your calendar program.");
    }
    // The refusal has to come before anything is written: a series split first and refused
    // afterwards would read back differently here.
    EXPECT_EQ(seen(), before);
    update(slot(0, 9), "Rent", 1, 9, false);
    EXPECT_EQ(seen().front(), std::pair(slot(1, 9), QString("Rent"))) << "only that occurrence moves";

    // A counted series whose events carry no UID: where it ends cannot be found.
    QFile file(system_->store().calendarFolder(calendar_.calendarPath).value() + "/nouid.ics");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nDTSTART;TZID=Europe/Berlin:20260317T080000\n"
               "SUMMARY:Anon\nRRULE:FREQ=WEEKLY;BYDAY=TU;COUNT=3\nEND:VEVENT\nEND:VCALENDAR\n");
    // Closing flushes the buffered text to disk, so the adapter finds the whole file when it reads
    // the folder next.
    file.close();
    try {
        // Day 2 is Tuesday 17 March, the file's first occurrence, and the move asks for
        // Wednesdays.
        update(slot(2, 8), "Anon", 3, 8, true);
        ADD_FAILURE() << "moved a counted series without knowing its end";
    } catch (const KelvoyError& error) {
        EXPECT_EQ(error.message(), "Couldn't find where this series ends. Move the rest of it in your calendar program.");
    }

    // A single event changed "from here on" is simply changed.
    VdirEvent once;
    once.title = "Once";
    once.startDate = slot(3, 12);
    once.endDate = slot(3, 13);
    once.calendar = calendar_;
    system_->store().save(once, CalendarStore::Span::ThisEvent);
    update(slot(3, 12), "Once", 4, 12, true);
    EXPECT_TRUE(eventAt(slot(4, 12)));

    // An event read before it was moved elsewhere is no longer found.
    const CalEvent stale = *eventAt(slot(4, 12));
    update(slot(4, 12), "Once", 4, 15, false);
    try {
        system_->update(stale, "Once", slot(5, 12), slot(5, 13), false);
        ADD_FAILURE() << "changed an event that had moved";
    } catch (const KelvoyError& error) {
        EXPECT_EQ(error.message(), "Couldn't find that event in your calendars.");
    }
}

} // namespace
