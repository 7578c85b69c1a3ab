#include "reading/horizon.h"

#include "core/time_text.h"
#include "reading/day_model.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

Date nine()
{
    return at(2025, 3, 4, 9);
}

DayModel dayAt(Date now, QList<CalEvent> today)
{
    DayModel day;
    day.now = now;
    day.today = std::move(today);
    day.action = [](const CalEvent&) { return NextAction(); };
    return day;
}

TEST(Horizon, AnEmptyDay)
{
    const Horizon horizon(dayAt(nine(), {}));
    EXPECT_EQ(horizon.nowY, 16);
    ASSERT_TRUE(horizon.gap);
    EXPECT_EQ(horizon.gap->number, u"Free");
    EXPECT_EQ(horizon.gap->sub, u"no upcoming events");
    EXPECT_EQ(horizon.gap->y, 28);
    EXPECT_FALSE(horizon.next);
    EXPECT_EQ(horizon.height, 92);
}

TEST(Horizon, TheNextEventWithAndWithoutOneInProgress)
{
    const CalEvent next = minutes(QStringLiteral("Review"), nine() + 45 * 60, 30);
    const Horizon free(dayAt(nine(), {next}));
    EXPECT_EQ(free.nowY, 16);
    EXPECT_EQ(free.gap->y, 28);
    EXPECT_EQ(free.gap->number, u"45");
    EXPECT_EQ(free.gap->unit, u"min free");
    EXPECT_EQ(free.next->y, 80);
    EXPECT_EQ(free.next->kicker, u"Next");
    EXPECT_EQ(free.height, 160);

    const CalEvent running = minutes(QStringLiteral("Standup"), nine() - 600, 30);
    const Horizon busy(dayAt(nine(), {running, next}));
    EXPECT_EQ(busy.current->y, 28);
    EXPECT_EQ(busy.current->event->id, running->id);
    EXPECT_FALSE(busy.gap);
    EXPECT_EQ(busy.next->y, 96);
    EXPECT_EQ(busy.next->kicker, u"After this");
    EXPECT_EQ(busy.height, 176);
}

TEST(Horizon, FinishedEventsShowTheLastTwo)
{
    const Horizon horizon(dayAt(nine(), {minutes(QStringLiteral("A"), nine() - 3 * 3600, 30, QStringLiteral("a")),
                                       minutes(QStringLiteral("B"), nine() - 2 * 3600, 90, QStringLiteral("b")),
                                       minutes(QStringLiteral("C"), nine() - 3600, 20, QStringLiteral("c"))}));
    ASSERT_EQ(horizon.past.size(), 2);
    EXPECT_EQ(horizon.past[0].event->id, u"b");
    EXPECT_EQ(horizon.past[0].y, 20);
    EXPECT_EQ(horizon.past[1].event->id, u"c");
    EXPECT_EQ(horizon.past[1].y, 40);
    EXPECT_EQ(horizon.moreDone, 1);
    EXPECT_EQ(horizon.nowY, 68);
}

TEST(Horizon, TheBandShowsWhatEndsFirst)
{
    const Date now = at(2025, 3, 4, 10, 15);
    DayModel day = dayAt(now, {minutes(QStringLiteral("Workshop"), at(2025, 3, 4, 9), 120, QStringLiteral("long")),
                               minutes(QStringLiteral("Call"), at(2025, 3, 4, 10), 30, QStringLiteral("short"))});
    EXPECT_EQ(Horizon(day).current->event->id, u"short");
    day.rhythm = Rhythm();
    EXPECT_EQ(Horizon(day).current->event->id, u"short");
}

TEST(Horizon, GapWords)
{
    const struct {
        int minutes;
        const char* number;
        const char* unit;
        const char* sub;
    } cases[] = {
        {45, "45", "min free", ""}, {12, "12", "min", "until it starts"}, {200, "3h 20", "free", ""},
        {125, "2h 05", "free", ""}, {120, "2h", "free", ""},            {30, "30", "min free", ""},
        {29, "29", "min", "until it starts"},
    };
    for (const auto& c : cases) {
        const Horizon horizon(dayAt(nine(), {minutes(QStringLiteral("Next"), nine() + c.minutes * 60, 30)}));
        EXPECT_EQ(horizon.gap->number, QString::fromUtf8(c.number)) << c.minutes;
        EXPECT_EQ(horizon.gap->unit, QString::fromUtf8(c.unit)) << c.minutes;
        EXPECT_EQ(horizon.gap->sub, QString::fromUtf8(c.sub)) << c.minutes;
    }
    // Seconds count as a whole minute.
    EXPECT_EQ(Horizon(dayAt(nine(), {minutes(QStringLiteral("Next"), nine() + 30, 30)})).gap->number, u"1");
}

TEST(Horizon, ARoutineBlockBeforeTheNextMeeting)
{
    DayModel day = dayAt(nine(), {minutes(QStringLiteral("Gym"), at(2025, 3, 4, 10), 60, QStringLiteral("gym")),
                                minutes(QStringLiteral("Meeting"), at(2025, 3, 4, 11, 30), 60, QStringLiteral("meeting"))});
    day.rhythm = Rhythm({}, {{QStringLiteral("gym"), true}});
    const Horizon horizon(day);
    ASSERT_TRUE(horizon.routine);
    EXPECT_EQ(horizon.routine->text, QStringLiteral("Gym at ") + TimeText::full(at(2025, 3, 4, 10)));
    EXPECT_EQ(horizon.routine->y, 28);
    EXPECT_EQ(horizon.gap->number, u"2h 30");
    EXPECT_EQ(horizon.gap->unit, QString());
    EXPECT_EQ(horizon.gap->sub, u"until the next event");
    EXPECT_EQ(horizon.gap->y, 52);
    EXPECT_EQ(horizon.next->event->id, u"meeting");
    EXPECT_TRUE(horizon.later.isEmpty());

    day.now = at(2025, 3, 4, 10, 15);
    const Horizon during(day);
    EXPECT_FALSE(during.current);
    EXPECT_EQ(during.routine->text, QStringLiteral("Gym until ") + TimeText::full(at(2025, 3, 4, 11)));
}

TEST(Horizon, LeavingCountsDownToTheLeaveTime)
{
    const CalEvent lunch = placed(minutes(QStringLiteral("Lunch"), nine() + 3600, 60), QStringLiteral("Café Einstein"));
    DayModel day = dayAt(nine(), {lunch});
    day.action = [](const CalEvent& event) {
        return NextAction(NextAction::Leave{event->start - 45 * 60, QStringLiteral("Café Einstein"), false, false});
    };
    Horizon horizon(day);
    EXPECT_EQ(horizon.gap->number, u"15");
    EXPECT_EQ(horizon.gap->unit, u"min");
    EXPECT_EQ(horizon.gap->sub, u"until you leave");
    day.now = nine() + 16 * 60;
    horizon = Horizon(day);
    EXPECT_EQ(horizon.gap->number, u"Leave");
    EXPECT_EQ(horizon.gap->sub, u"now");
}

TEST(Horizon, TheNextEventsLine)
{
    CalEvent next = minutes(QStringLiteral("Planning"), nine() + 3600, 60);
    next.edit().notes = QStringLiteral("Join: https://zoom.us/j/1\n+49 30 1234 5678\n---\nAgenda: budget and hires\nmore");
    EXPECT_EQ(Horizon(dayAt(nine(), {next})).next->line, u"Agenda: budget and hires");

    next.edit().notes = QStringLiteral("PLANNING for the quarter ahead");
    EXPECT_FALSE(Horizon(dayAt(nine(), {next})).next->line);
    EXPECT_EQ(Horizon(dayAt(nine(), {withGuests(next, 3)})).next->line, u"With Ann, Bo, Cy");
    EXPECT_EQ(Horizon(dayAt(nine(), {withGuests(next, 5)})).next->line, u"With Ann, Bo, Cy and 2 more");
    EXPECT_FALSE(Horizon(dayAt(nine(), {withGuests(next, 1)})).next->line);

    const Horizon lined(dayAt(nine(), {withGuests(next, 2)}));
    EXPECT_EQ(lined.height, 28 + 52 + 80 + 16 + 8);
    DayModel answering = dayAt(nine(), {next});
    answering.action = [](const CalEvent&) { return NextAction(NextAction::Answer{}); };
    EXPECT_EQ(Horizon(answering).height, 28 + 52 + 56 + 36 + 16 + 8);
}

TEST(Horizon, FirstLineSkipsWhatIsNotPlainText)
{
    EXPECT_FALSE(Horizon::firstLine(std::nullopt));
    EXPECT_EQ(Horizon::firstLine(QStringLiteral("\t  Bring the Q3 numbers  \n")), u"Bring the Q3 numbers");
    EXPECT_FALSE(Horizon::firstLine(QStringLiteral("Short\n12345678 99\nMeeting ID: 123 456\n──────────\nDo not edit this section")));
    EXPECT_EQ(Horizon::firstLine(QStringLiteral("<p>Walk through the draft</p>")), u"Walk through the draft");
}

TEST(Horizon, NineLaterRowsAndACount)
{
    QList<CalEvent> today;
    for (int i = 0; i < 12; ++i)
        today.append(minutes(QStringLiteral("Event %1").arg(i), nine() + (i + 1) * 1800, 20));
    const Horizon horizon(dayAt(nine(), today));
    ASSERT_EQ(horizon.later.size(), 9);
    EXPECT_EQ(horizon.later[1].y - horizon.later[0].y, 28);
    EXPECT_EQ(horizon.more, 2);
    EXPECT_EQ(horizon.height, horizon.later.last().y + 28 + 24 + 8);
}

TEST(Horizon, NothingLeftTodayShowsTomorrow)
{
    DayModel day = dayAt(at(2025, 3, 4, 20), {});
    day.tomorrowFirst = minutes(QStringLiteral("Breakfast"), at(2025, 3, 5, 8), 30);
    const Horizon horizon(day);
    EXPECT_EQ(horizon.gap->number, u"Free");
    EXPECT_EQ(horizon.gap->sub, u"rest of today");
    EXPECT_EQ(horizon.next->kicker, u"Tomorrow");
    EXPECT_FALSE(horizon.next->line);
    EXPECT_EQ(horizon.height, 28 + 52 + 72 + 8);
    EXPECT_TRUE(horizon.later.isEmpty());
    EXPECT_EQ(Horizon::dayName(at(2025, 3, 7, 8), day.now), u"Friday");
}

TEST(Horizon, TheNextRealEventSkipsRoutine)
{
    DayModel day = dayAt(at(2025, 3, 4, 20), {});
    day.rhythm = Rhythm({}, {{QStringLiteral("gym"), true}, {QStringLiteral("standup"), true}});
    const CalEvent gym = minutes(QStringLiteral("Gym"), at(2025, 3, 5, 7), 60);
    const CalEvent standup = withGuests(minutes(QStringLiteral("Standup"), at(2025, 3, 6, 9), 15), 2);
    const CalEvent review = minutes(QStringLiteral("Review"), at(2025, 3, 6, 11), 60);
    day.tomorrowFirst = gym;
    day.ahead = {gym, standup, review};
    EXPECT_EQ((*Horizon::nextReal(day))->id, review->id);
    day.ahead = {gym, standup};
    EXPECT_EQ((*Horizon::nextReal(day))->id, gym->id);
    day.ahead = {gym, withGuests(minutes(QStringLiteral("Gym"), at(2025, 3, 5, 9), 60), 1)};
    EXPECT_EQ((*Horizon::nextReal(day))->start, at(2025, 3, 5, 9));
}

} // namespace
