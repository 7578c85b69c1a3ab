// The read-backs a repeating-event round trip expects of the store: two weekly series edited
// occurrence by occurrence and from an occurrence on, then read back whole. The rule rewrites a
// move to another weekday needs (weekdays shifted, a count turned into an end date) are made
// here as the calendar adapter makes them.
#include "store_fixture.h"

#include "platform/calendarstore/series_readback.h"

#include "platform/calendarstore/store_error.h"

#include <algorithm>

namespace {

using Span = CalendarStore::Span;

class SeriesRoundTripTest : public StoreFixture, protected SeriesReadBack {
protected:
    [[nodiscard]] Seen seen() const { return readBack(*store_, calendar_.calendarPath); }

    void SetUp() override
    {
        ASSERT_TRUE(store_->requestAccess());
        const auto source = store_->sources().at(0);
        ASSERT_EQ(source.type, VdirAccount::Type::Local);
        calendar_ = store_->makeCalendar("Kelvoy series check", source);
        EXPECT_EQ(calendar_.title, "Kelvoy series check");
    }

    // Day d at h:00, counted in calendar days from a Monday before a change of summer time.


    [[nodiscard]] std::optional<VdirEvent> eventAt(Date start) const
    {
        for (const auto& event : store_->events(start - 60, start + 3600)) {
            if (event.calendar.calendarPath == calendar_.calendarPath
                && std::abs(event.startDate - start) < 1)
                return event;
        }
        return std::nullopt;
    }

    void newSeries(const QString& title, int day, int hour, int weekday, int count)
    {
        VdirEvent event;
        event.title = title;
        event.startDate = slot(day, hour);
        event.endDate = slot(day, hour + 1);
        event.calendar = calendar_;
        RecurrenceRule rule;
        rule.daysOfTheWeek = {{weekday, 0}};
        if (count > 0)
            rule.recurrenceEnd = RecurrenceRule::End{std::nullopt, count};
        event.recurrenceRules = {rule};
        store_->save(event, Span::ThisEvent);
    }

    void update(Date at, const QString& title, int day, int hour, bool future,
                std::optional<QList<RecurrenceRule>> rules = std::nullopt)
    {
        auto event = eventAt(at);
        ASSERT_TRUE(event);
        event->title = title;
        event->startDate = slot(day, hour);
        event->endDate = slot(day, hour + 1);
        if (rules)
            event->recurrenceRules = *rules;
        store_->save(*event, future ? Span::FutureEvents : Span::ThisEvent);
    }

    void remove(Date at, bool future)
    {
        const auto event = eventAt(at);
        ASSERT_TRUE(event);
        store_->remove(*event, future ? Span::FutureEvents : Span::ThisEvent);
    }



    VdirCalendar calendar_;
};

TEST_F(SeriesRoundTripTest, RepeatingEventsChangeAsTheSpansSay)
{
    newSeries("Check", 0, 10, 2, 6);
    EXPECT_EQ(seen(), expected(Step::Made)) << "six Mondays at 10:00";

    const auto second = eventAt(slot(7, 10));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->hasRecurrenceRules()) << "a repeating event reads as repeating";

    update(slot(7, 10), "Only", 7, 11, false);
    EXPECT_EQ(seen(), expected(Step::OnlyThis))
        << "only this event: one moves, the rest stay";

    update(slot(14, 10), "Later", 14, 9, true);
    EXPECT_EQ(seen(), expected(Step::FutureTime))
        << "all future, new time: this one and the rest move, the ones before stay";

    // A move a day later: Mondays become Tuesdays, and the count becomes the end of the day
    // after the old last occurrence (day 35, the latest start carrying this UID).
    const auto later = eventAt(slot(21, 9));
    ASSERT_TRUE(later);
    Date last;
    for (const auto& e : store_->events(later->startDate, berlin().addingMonths(later->startDate, 48),
                                        QStringList{calendar_.calendarPath})) {
        if (e.uid == later->uid)
            last = std::max(last, e.startDate);
    }
    EXPECT_EQ(last, slot(35, 9));
    RecurrenceRule tuesdays;
    tuesdays.daysOfTheWeek = {{3, 0}};
    tuesdays.recurrenceEnd = RecurrenceRule::End{berlin().addingDays(berlin().startOfDay(last), 2) - 1, 0};
    update(slot(21, 9), "Later", 22, 9, true, QList{tuesdays});
    EXPECT_EQ(seen(), expected(Step::FutureDay))
        << "all future, another day: the rest repeat on Tuesdays";

    remove(slot(29, 9), true);
    EXPECT_EQ(seen(), expected(Step::RemoveFuture))
        << "delete all future: the ones before stay";

    remove(slot(0, 10), false);
    EXPECT_EQ(seen(), expected(Step::RemoveThis))
        << "delete only this one: the rest stay";

    newSeries("Always", 2, 14, 4, 0);
    RecurrenceRule thursdays;
    thursdays.daysOfTheWeek = {{5, 0}};
    update(slot(16, 14), "Thursdays", 17, 14, true, QList{thursdays});
    EXPECT_EQ(seen(), expected(Step::Endless))
        << "a series with no end: renamed and moved to Thursdays from its third time on";

    store_->removeCalendar(calendar_.calendarPath);
    EXPECT_FALSE(store_->calendar(calendar_.calendarPath)) << "check calendar removed";
}

} // namespace
