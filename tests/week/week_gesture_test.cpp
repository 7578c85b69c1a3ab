/*
 * Drives drags of blocks and of empty grid against a week layout, with no widget involved. A press
 * arms the gesture, updates with a pointer position and modifiers report the step taken, and a
 * release hands back the finished drag or nothing. Times are minutes from 0:00 of the drag's day,
 * so -30 is 23:30 the day before and 1485 is 0:45 the day after. The day travels as a key, which a
 * layout turns back into a column and dates.
 */
#include "week/week_gesture.h"

#include "week_layout/week_fixture.h"

#include <gtest/gtest.h>

using namespace weekfixture;

namespace {

using Kind = WeekDrag::Kind;
using Step = WeekGesture::Step;

// A week whose Tuesday holds the events the cases drag, at a height showing 0:00 to 24:00.
class WeekGestureTest : public testing::Test {
protected:
    Date tuesday = dayOf(1);
    QList<CalEvent> events{
        timed("hour", tuesday, 9, 10),
        timed("short", tuesday, 14, 14 + 5 / 60.0),
        timed("late", tuesday, 22, 23),
        event("overnight", tuesday - 1800, tuesday + 3600),        // 23:30 on Monday to 1:00
        event("tonight", tuesday + 20 * 3600, tuesday + 26 * 3600), // 20:00 to 2:00 on Wednesday
    };
    // Built from `events`, so it has to stay declared below them: members are initialised in the
    // order of their declaration.
    WeekLayout layout{withHours(input(events))};
    WeekGesture gesture;

    static WeekLayout::Input withHours(WeekLayout::Input in)
    {
        in.hours = WeekLayout::Hours{0, 24};
        return in;
    }

    // Looks a block up by id and day, since an event across midnight can have one on either day. A
    // miss fails the test but goes on with the first block, as a reference must be returned.
    [[nodiscard]] const WeekLayout::Item& item(const QString& id, int day = 1) const
    {
        for (const WeekLayout::Item& i : layout.items) {
            if (i.event->id == id && i.day == day)
                return i;
        }
        ADD_FAILURE() << "no block " << id.toStdString();
        return layout.items.first();
    }

    // The middle of a block, in the sliding layer.
    [[nodiscard]] QPointF centre(const WeekLayout::Item& i) const
    {
        return {layout.axis + layout.columns[i.day].x + i.x + i.w / 2, i.y + i.h / 2};
    }

    [[nodiscard]] double points(double minutes) const { return minutes / 60 * layout.hourHeight; }

    // Drags a block by some minutes' worth of points, straight down (or up when negative).
    WeekDrag dragged(const QString& id, Kind kind, double minutes, Qt::KeyboardModifiers modifiers = {},
                     int day = 1)
    {
        const WeekLayout::Item& i = item(id, day);
        const QPointF from = centre(i);
        // The kind is passed in, so an edge drag may start at the block's middle too: what counts
        // is the distance from the press. The drag is left under way, and the caller has to
        // release or cancel it.
        gesture.pressBlock(i, kind, from);
        gesture.update(layout, from + QPointF(0, points(minutes)), modifiers);
        return gesture.drag().value_or(WeekDrag{});
    }
};

TEST_F(WeekGestureTest, MovesAndEdgesSnapAndStayInsideTheDay)
{
    struct Row {
        const char* name;
        QString id;
        Kind kind;
        double minutes;
        Qt::KeyboardModifiers modifiers;
        int day;
        double start;
        double end;
    };
    // "hour" runs from 540 to 600. Down by 84 its start is 624, which snaps to 630 and takes the
    // end along to 690; with Shift it stays 624. A move is limited by its start, so "late" stops
    // at 1425 with its end at 1485, past midnight. "overnight" starts at -30 already and is held
    // there, not pulled to 0.
    const Row rows[] = {
        {"84 minutes down snap to 90", "hour", Kind::move, 84, {}, 1, 630, 690},
        {"Shift snaps to the minute", "hour", Kind::move, 84, Qt::ShiftModifier, 1, 624, 684},
        {"no start after 23:45", "late", Kind::move, 110, {}, 1, 1425, 1485},
        {"no start before 0:00", "hour", Kind::move, -700, {}, 1, 0, 60},
        {"an early start may stay early", "overnight", Kind::move, -120, {}, 1, -30, 60},
        {"a 5-minute block moves as 15", "short", Kind::move, 30, {}, 1, 870, 885},
        {"the top stops 15 before the end", "hour", Kind::top, 55, {}, 1, 585, 600},
        {"the bottom stops 15 after the start", "hour", Kind::bottom, -55, {}, 1, 540, 555},
        {"the bottom stays inside the day", "late", Kind::bottom, 240, {}, 1, 1320, 1440},
        {"an end past midnight goes no further", "tonight", Kind::bottom, 120, {}, 1, 1200, 1560},
        {"an end past midnight may come back", "tonight", Kind::bottom, -300, {}, 1, 1200, 1260},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WeekDrag d = dragged(row.id, row.kind, row.minutes, row.modifiers, row.day);
        EXPECT_EQ(d.kind, row.kind);
        EXPECT_EQ(d.start, row.start);
        EXPECT_EQ(d.end, row.end);
        EXPECT_EQ(d.dayKey, layout.dayKey(1));
        EXPECT_FALSE(d.copy);
        gesture.release();
    }
}

TEST_F(WeekGestureTest, AMoveFollowsThePointerToAnotherDayAndCopiesWhileCtrlIsHeld)
{
    const WeekLayout::Item& hour = item("hour");
    const QPointF from = centre(hour);
    gesture.pressBlock(hour, Kind::move, from);
    const double thursday = layout.axis + layout.columns[3].x + 10;
    EXPECT_EQ(gesture.update(layout, {thursday, from.y()}, {}), Step::began);
    EXPECT_EQ(gesture.drag()->day(layout), 3);
    // Ctrl going down is reported as a step of its own, in place of the plain change that the
    // pointer's 2 points would give.
    EXPECT_EQ(gesture.update(layout, {thursday, from.y() + 2}, Qt::ControlModifier), Step::copyChanged);
    EXPECT_TRUE(gesture.drag()->copy);
    EXPECT_EQ(gesture.update(layout, {thursday, from.y() + 3}, Qt::ControlModifier), Step::changed);
    EXPECT_EQ(gesture.update(layout, {thursday, from.y() + 3}, {}), Step::copyChanged);
    EXPECT_FALSE(gesture.drag()->copy);

    const std::optional<WeekDrag> released = gesture.release();
    ASSERT_TRUE(released);
    // The 3 points the pointer ended lower snap away, so the start is still 9:00, now on Thursday.
    EXPECT_EQ(released->startDate(layout), dayOf(3) + 9 * 3600);
    EXPECT_EQ(released->endDate(layout), dayOf(3) + 10 * 3600);
    EXPECT_FALSE(gesture.pressed());
}

TEST_F(WeekGestureTest, APressWithoutADragLeavesNothingToActOn)
{
    gesture.pressDay(layout, 2, centre(item("hour")));
    EXPECT_TRUE(gesture.pressed());
    EXPECT_FALSE(gesture.release());
    EXPECT_FALSE(gesture.pressed());
    EXPECT_EQ(gesture.update(layout, {}, {}), Step::none);
}

TEST_F(WeekGestureTest, EscapeDropsTheDragAndTheRestOfItsGesture)
{
    EXPECT_FALSE(gesture.cancel()); // nothing to cancel yet
    dragged("hour", Kind::move, 60);
    EXPECT_TRUE(gesture.cancel());
    EXPECT_FALSE(gesture.drag());
    // The press isn't released yet, but after a cancel even 200 points of travel begin no new
    // drag.
    EXPECT_EQ(gesture.update(layout, centre(item("hour")) + QPointF(0, 200), {}), Step::none);
    EXPECT_FALSE(gesture.release());

    // The next gesture starts afresh.
    EXPECT_EQ(dragged("hour", Kind::move, 60).start, 600);
    EXPECT_TRUE(gesture.release());
}

TEST_F(WeekGestureTest, ACreateDragRunsFromTheQuarterHourPressedToThePointer)
{
    struct Row {
        const char* name;
        double from; // minutes of the press and the pointer
        double to;
        Qt::KeyboardModifiers modifiers;
        double start;
        double end;
    };
    // 14:07 is 847, in the quarter hour from 840. Pulled up to 12:50, or 770, the drag runs from
    // 765 to 840; pulled down to 854 it runs from 840 to 855. The anchor is snapped even with
    // Shift, which frees just the moving end: 542 gives 540, while 620 stays 620 instead of 615.
    const Row rows[] = {
        {"upward makes the anchor the end", 14 * 60 + 7, 12 * 60 + 50, {}, 765, 840},
        {"inside the anchor's quarter hour", 14 * 60 + 7, 14 * 60 + 14, {}, 840, 855},
        {"downward snaps the end", 9 * 60 + 2, 10 * 60 + 20, {}, 540, 615},
        {"Shift snaps the end to the minute", 9 * 60 + 2, 10 * 60 + 20, Qt::ShiftModifier, 540, 620},
        {"never past midnight", 22 * 60, 26 * 60, {}, 1320, 1440},
        {"never before 0:00", 60, -120, {}, 0, 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double x = layout.axis + layout.columns[4].x + 20;
        gesture.pressDay(layout, 4, {x, layout.y(row.from)});
        EXPECT_EQ(gesture.update(layout, {x, layout.y(row.to)}, row.modifiers), Step::began);
        const std::optional<WeekDrag> d = gesture.release();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->kind, Kind::create);
        EXPECT_FALSE(d->event);
        EXPECT_EQ(d->day(layout), 4);
        EXPECT_EQ(d->start, row.start);
        EXPECT_EQ(d->end, row.end);
    }
}

TEST_F(WeekGestureTest, ADoubleClickCreatesAtItsQuarterHourWithinTheDay)
{
    // 9:52 is 592 and gives 585. Below midnight the answer is held at 1425, the last start that
    // leaves a quarter hour in the day.
    EXPECT_EQ(WeekGesture::createMinute(layout, layout.y(9 * 60 + 52)), 585);
    EXPECT_EQ(WeekGesture::createMinute(layout, 0), 0);
    EXPECT_EQ(WeekGesture::createMinute(layout, layout.y(1440) + 40), 1425);
}

TEST_F(WeekGestureTest, TheDragsDayIsFoundByItsKeyInTheLayoutOfTheRelease)
{
    // A slide landed two days on during the drag: the page now starts on Wednesday.
    WeekLayout::Input later = withHours(input(events));
    later.weekStart = dayOf(2);
    const WeekLayout slid(later);
    const WeekDrag thursday{Kind::move, events[0], layout.dayKey(3), 540, 600, false};
    // Thursday was column 3 and is column 1 once the page starts on Wednesday; the date comes out
    // the same.
    EXPECT_EQ(thursday.day(slid), 1);
    EXPECT_EQ(thursday.startDate(slid), dayOf(3) + 9 * 3600);

    // A day the new layout no longer holds is read in its nearest day.
    const WeekDrag monday{Kind::top, events[0], layout.dayKey(0), 540, 600, false};
    EXPECT_EQ(monday.day(slid), 0);
    EXPECT_EQ(monday.startDate(slid), dayOf(2) + 9 * 3600);
}

} // namespace
