// Timed blocks in lanes, More chips and the titles of repeated routine blocks.
#include "week_fixture.h"

using namespace weekfixture;

namespace {

// A week without today whose Monday column is `mondayWidth` wide, with the hours held at
// 8:00 to 20:00 and 48 points each.
WeekLayout mondayWeek(QList<CalEvent> events, double mondayWidth, std::optional<WeekRoutine> rhythm = {})
{
    // The axis takes 48 points, and Monday gets 1 part in 6.8 of the rest, so 150 asks for a page
    // 1068 wide. The height is 12 hours of 48 points plus 44. The date, 1 March, lies outside the
    // week, so no column is today's.
    WeekLayout::Input in = input(std::move(events), at(2026, 3, 1), {48 + mondayWidth * 6.8, 576 + 44});
    in.hours = WeekLayout::Hours{8, 20};
    in.rhythm = std::move(rhythm);
    return WeekLayout(in);
}

// Expected place of a block in points. In Monday's column x counts from the column's left edge,
// and y has 8 points above the first hour: 9:00 with hours from 8 is 8 + 48 = 56.
struct Frame {
    double x, y, w, h;
};

// The tolerance lets thirds be written with two decimals, such as 62.67 for 62.666.
void expectFrame(const WeekLayout::Item& item, Frame f)
{
    EXPECT_NEAR(item.x, f.x, 0.005) << item.event->id.toStdString();
    EXPECT_NEAR(item.y, f.y, 0.005) << item.event->id.toStdString();
    EXPECT_NEAR(item.w, f.w, 0.005) << item.event->id.toStdString();
    EXPECT_NEAR(item.h, f.h, 0.005) << item.event->id.toStdString();
}

// Monday's midnight, to which timed() adds its decimal hours: 9.5 is 9:30.
Date mon()
{
    return dayOf(0);
}

} // namespace

// A lone block leaves 4 points free on each side, 150 - 8 = 142, and 1.5 below, 48 - 1.5 = 46.5.
// Two lanes share the 142 with a gap of 2: (142 - 2) / 2 = 70, the second at 4 + 70 + 2 = 76.
// Items come out by start time, so "a" is first though given last.
TEST(WeekLayoutBlocks, SingleAndSideBySide)
{
    const WeekLayout alone = mondayWeek({timed("a", mon(), 9, 10)}, 150);
    // The expected frames are worked out from these two values, so the test stops here if they
    // differ.
    ASSERT_EQ(alone.hourHeight, 48);
    ASSERT_NEAR(alone.columns[0].w, 150, 1e-9);
    ASSERT_EQ(alone.items.size(), 1);
    expectFrame(alone.items[0], {4, 56, 142, 46.5});
    EXPECT_EQ(alone.items[0].identity(), QStringLiteral("a#%1").arg(alone.dayKey(0)));

    const WeekLayout pair = mondayWeek({timed("b", mon(), 9.5, 10.5), timed("a", mon(), 9, 10)}, 150);
    ASSERT_EQ(pair.items.size(), 2);
    expectFrame(pair.items[0], {4, 56, 70, 46.5});
    expectFrame(pair.items[1], {76, 80, 70, 46.5});
}

// "a" ends at 9:10 and "b" starts at 9:15, so their times do not overlap, but their blocks would:
// "a" is raised to 16 points and reaches from 56 to 72, while "b" starts at 8 + 1.25 * 48 = 68.
// They therefore get two lanes, and "c" at 11:00 has the full width again.
TEST(WeekLayoutBlocks, CloseEventsShareACluster)
{
    const WeekLayout close = mondayWeek({timed("a", mon(), 9, 9 + 10 / 60.0), timed("b", mon(), 9.25, 10),
                                         timed("c", mon(), 11, 12)},
                                        150);
    ASSERT_EQ(close.items.size(), 3);
    EXPECT_NEAR(close.items[0].w, 70, 1e-9);
    EXPECT_NEAR(close.items[1].x, 76, 1e-9);
    EXPECT_NEAR(close.items[0].h, 16, 1e-9); // ten minutes are still 16 points
    expectFrame(close.items[2], {4, 152, 142, 46.5});
}

// Three lanes in a column of 100 would be (92 - 4) / 3 = 29.33 wide, which is too narrow. Two
// lanes of 45 are used instead: "a" in the first, and in the second a chip that holds "b" and "c".
TEST(WeekLayoutBlocks, CrowdedClusterShowsAMoreChip)
{
    const WeekLayout layout = mondayWeek({timed("a", mon(), 9, 10), timed("b", mon(), 9, 10), timed("c", mon(), 9, 10)}, 100);
    ASSERT_EQ(layout.items.size(), 1);
    expectFrame(layout.items[0], {4, 56, 45, 46.5});
    ASSERT_EQ(layout.mores.size(), 1);
    const WeekLayout::More& more = layout.mores[0];
    EXPECT_NEAR(more.x, 51, 1e-9);
    EXPECT_NEAR(more.y, 56, 1e-9);
    EXPECT_NEAR(more.w, 45, 1e-9);
    EXPECT_NEAR(more.h, 46.5, 1e-9);
    ASSERT_EQ(more.events.size(), 2);
    EXPECT_EQ(more.events[0]->id, QStringLiteral("b"));
    // The identity joins the day key and the chip's top, 56, so it does not depend on which events
    // are behind the chip.
    EXPECT_EQ(more.identity(), QStringLiteral("%1-56").arg(layout.dayKey(0)));
}

// Three lanes of (192 - 4) / 3 = 62.67. At the same start the longer event goes first, so "A"
// takes the left lane although "B" was given before it. At 10:00 "B" and "C" are over, so "D"
// takes the middle lane and widens over the right one: 2 * 62.67 + 2 = 127.33.
TEST(WeekLayoutBlocks, BlocksWidenIntoFreeLanes)
{
    const WeekLayout layout = mondayWeek({timed("B", mon(), 9, 9.5), timed("A", mon(), 9, 12), timed("C", mon(), 9, 9.5),
                                          timed("D", mon(), 10, 11)},
                                         200);
    ASSERT_EQ(layout.items.size(), 4);
    EXPECT_EQ(layout.items[0].event->id, QStringLiteral("A"));
    expectFrame(layout.items[0], {4, 56, 62.67, 142.5});
    expectFrame(layout.items[1], {68.67, 56, 62.67, 22.5});
    expectFrame(layout.items[2], {133.33, 56, 62.67, 22.5});
    expectFrame(layout.items[3], {68.67, 104, 127.33, 46.5});
}

// A lane of routine blocks weighs 1 against 1.7 for the other. The 140 points left after the gap
// split into 140 / 2.7 = 51.85 and 88.15. Without a rhythm the same events get equal lanes of 70.
TEST(WeekLayoutBlocks, RoutineLanesAreNarrower)
{
    const WeekRoutine usualOnly{[](const CalEvent& e) { return e->title.startsWith(QLatin1Char('r')); },
                                [](const CalEvent&) { return false; }};
    const QList<CalEvent> events{timed("r-standup", mon(), 9, 10), timed("meeting", mon(), 9.5, 10.5)};
    const WeekLayout layout = mondayWeek(events, 150, usualOnly);
    ASSERT_EQ(layout.items.size(), 2);
    EXPECT_TRUE(layout.items[0].usual);
    EXPECT_FALSE(layout.items[1].usual);
    expectFrame(layout.items[0], {4, 56, 51.85, 46.5});
    expectFrame(layout.items[1], {57.85, 80, 88.15, 46.5});

    const WeekLayout plain = mondayWeek(events, 150);
    EXPECT_FALSE(plain.items[0].usual);
    expectFrame(plain.items[0], {4, 56, 70, 46.5});
}

// Of the routine blocks with the same title, one is named: the next still to start, or the first
// of the week when all are over.
TEST(WeekLayoutBlocks, RepeatedRoutineShowsItsTitleOnce)
{
    const WeekRoutine usualOnly{[](const CalEvent& e) { return e->title == QStringLiteral("Standup"); },
                                [](const CalEvent&) { return false; }};
    QList<CalEvent> events;
    for (int d = 0; d < 5; ++d) {
        CalEvent standup = timed(QStringLiteral("s%1").arg(d), dayOf(d), 9, 9.25);
        standup.edit().title = QStringLiteral("Standup");
        events.append(standup);
    }
    // A second block with the same title at Wednesday's time: the title must still show once.
    CalEvent copy = events[2];
    copy.edit().id = QStringLiteral("s2-other-calendar");
    events.append(copy);

    // The events are captured by reference, so a change to the list between calls is seen by the
    // next call.
    const auto named = [&](Date now, std::optional<WeekLayout::Strip> strip = {}) {
        WeekLayout::Input in = input(events, now);
        in.rhythm = usualOnly;
        in.strip = std::move(strip);
        QStringList ids;
        // Binding the items to the loop keeps the temporary layout alive until the loop ends.
        for (const WeekLayout::Item& item : WeekLayout(in).items) {
            if (item.named)
                ids.append(item.event->id);
        }
        return ids;
    };
    // On Wednesday at 10:00 that day's standup is over, so Thursday's is named.
    EXPECT_EQ(named(dayOf(2) + 10 * 3600), QStringList{"s3"});
    // On Friday evening none is left to come, and the choice falls back to Monday's.
    EXPECT_EQ(named(dayOf(4) + 20 * 3600), QStringList{"s0"});

    // On a strip, a block of the week's own days wins over an earlier one on a strip day.
    WeekLayout::Input week = input(events, at(2026, 1, 1));
    // Built before the earlier block joins the list, which is on a Friday outside this week.
    const auto rest = std::make_shared<const WeekLayout>(week);
    QList<CalEvent> before = events;
    CalEvent earlier = timed("s-prev", dayOf(-3), 9, 9.25);
    earlier.edit().title = QStringLiteral("Standup");
    events.prepend(earlier);
    // On 1 January every block is still to come and "s-prev" is the earliest, so time alone would
    // pick it. "s0" shows that the week's own days go first.
    EXPECT_EQ(named(at(2026, 1, 1), WeekLayout::Strip{7, 7, rest}), QStringList{"s0"});

    // Without a rhythm no block is usual, and repeated titles are all shown.
    events = before;
    WeekLayout::Input plain = input(events, dayOf(2) + 10 * 3600);
    for (const WeekLayout::Item& item : WeekLayout(plain).items)
        EXPECT_TRUE(item.named && !item.usual);
}
