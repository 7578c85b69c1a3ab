// Routine grounds and where their labels go.
#include "week_fixture.h"

using namespace weekfixture;

namespace {

// Hours held at 6:00 to 18:00, 48 points each, with the routine of the fixture.
WeekLayout groundWeek(QList<CalEvent> events, Date now = at(2026, 3, 1), bool withRoutine = true)
{
    // The extra 44 points lie outside the grid, which keeps 576 for its twelve hours. The default
    // `now` is after the week, so no column is today.
    WeekLayout::Input in = input(std::move(events), now, {1048, 576 + 44});
    in.hours = WeekLayout::Hours{6, 18};
    if (withRoutine)
        in.rhythm = routine();
    return WeekLayout(in);
}

// The result points into `layout.grounds`, so the layout must be a variable that outlives it. Null
// means the event gave no ground.
const WeekLayout::Ground* groundOf(const WeekLayout& layout, const QString& id)
{
    for (const WeekLayout::Ground& g : layout.grounds) {
        if (g.event->id == id)
            return &g;
    }
    return nullptr;
}

} // namespace

TEST(WeekLayoutGrounds, GeometryAndLabelRoom)
{
    const Date mon = dayOf(0);
    const WeekLayout layout = groundWeek({timed("r-walk", mon, 7, 8), timed("r-lunch", mon, 12, 13),
                                          timed("call", mon, 12, 12.5), timed("r-focus", mon, 14, 15),
                                          timed("review", mon, 14, 14.5), timed("sync", mon, 14.5, 15)});
    ASSERT_EQ(layout.hourHeight, 48);
    const auto* walk = groundOf(layout, "r-walk");
    ASSERT_TRUE(walk);
    // The grid's first hour starts 8 points down, so 7:00 is at 8 + 48 = 56. The ground is drawn
    // 1.5 points shorter than its hour, while the label room counts all 48.
    EXPECT_EQ(std::tuple(walk->y, walk->h, walk->labelY, walk->labelRoom),
              std::tuple(56.0, 46.5, std::optional<double>(56), 48.0));
    EXPECT_EQ(walk->identity(), QStringLiteral("r-walk#%1").arg(layout.dayKey(0)));

    const auto* lunch = groundOf(layout, "r-lunch");
    // The call covers the first half of lunch, so the label moves down to 12:30, minute 750, where
    // half an hour or 24 points remain.
    EXPECT_EQ(lunch->labelY, layout.y(750));
    EXPECT_DOUBLE_EQ(lunch->labelRoom, 24);

    const auto* focus = groundOf(layout, "r-focus");
    // Two blocks back to back cover the whole hour, which leaves the label no place.
    EXPECT_FALSE(focus->labelY);
    EXPECT_EQ(focus->labelRoom, 0);
    EXPECT_EQ(layout.items.size(), 3); // the grounds are not blocks
}

TEST(WeekLayoutGrounds, GroundsOfADayNeverOverlap)
{
    const Date mon = dayOf(0);
    // The short event comes first in the list, yet the ground goes to the one that starts earlier
    // and lasts longer. The other is still drawn, as an ordinary block.
    const WeekLayout overlapping = groundWeek({timed("r-short", mon, 9.5, 10.25), timed("r-long", mon, 9, 10)});
    ASSERT_EQ(overlapping.grounds.size(), 1);
    EXPECT_EQ(overlapping.grounds[0].event->id, QStringLiteral("r-long"));
    ASSERT_EQ(overlapping.items.size(), 1);
    EXPECT_EQ(overlapping.items[0].event->id, QStringLiteral("r-short"));

    // Ending at 10:00 and starting at 10:00 is no overlap, so both stay grounds.
    const WeekLayout touching = groundWeek({timed("r-a", mon, 9, 10), timed("r-b", mon, 10, 11)});
    EXPECT_EQ(touching.grounds.size(), 2);
    EXPECT_TRUE(touching.items.isEmpty());

    EXPECT_TRUE(groundWeek({timed("r-a", mon, 9, 10)}, at(2026, 3, 1), false).grounds.isEmpty());
}

TEST(WeekLayoutGrounds, RecurringRoutineKeepsOneLabel)
{
    QList<CalEvent> walks;
    for (int d = 0; d < 7; ++d) {
        CalEvent walk = timed(QStringLiteral("w%1").arg(d), dayOf(d), 7, 8);
        // The ids differ but the title is shared, and its "r" is what makes the fixture's routine
        // accept the walks.
        walk.edit().title = QStringLiteral("r-walk");
        walks.append(walk);
    }
    const auto labelled = [](const WeekLayout& layout) {
        QStringList ids;
        for (const WeekLayout::Ground& g : layout.grounds) {
            if (g.labelY)
                ids.append(g.event->id);
        }
        return ids;
    };
    // On Thursday at 9:00 that day's walk is over, so Friday's gets the label. Late on Sunday no
    // walk is left and the label falls back to Monday's.
    EXPECT_EQ(labelled(groundWeek(walks, dayOf(3) + 9 * 3600)), QStringList{"w4"});
    EXPECT_EQ(labelled(groundWeek(walks, dayOf(6) + 23 * 3600)), QStringList{"w0"});

    // Friday's walk is covered by a block, so Saturday's keeps the label.
    walks.append(timed("covering", dayOf(4), 7, 8));
    EXPECT_EQ(labelled(groundWeek(walks, dayOf(3) + 9 * 3600)), QStringList{"w5"});
}
