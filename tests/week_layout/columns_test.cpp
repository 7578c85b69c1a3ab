// Day columns of unequal width, and whether today is done.
#include "week_fixture.h"

using namespace weekfixture;

namespace {

// Dates in column order, so a day's place in the list is also its weekday, counted from Monday as
// 0.
QList<Date> week()
{
    QList<Date> days;
    for (int i = 0; i < 7; ++i)
        days.append(dayOf(i));
    return days;
}

// Rounds to two decimals so the expected lists can be compared with plain equality: 1000 * 0.8 /
// 7.05 is 113.4752 and is listed as 113.48.
std::vector<double> widths(const QList<WeekLayout::Column>& columns)
{
    std::vector<double> result;
    for (const WeekLayout::Column& column : columns)
        result.push_back(std::round(column.w * 100) / 100);
    return result;
}

} // namespace

TEST(WeekLayoutColumns, WeightsCapAndCollapse)
{
    const Date wednesday = at(2026, 2, 4, 10);
    // `today` is an index into `days`, not a weekday: in the three-day case Wednesday is 1. The
    // widths follow weights: 0.8 for a past day, 1.5 for today, 1.15 for tomorrow, 0.9 for a
    // weekend day, else 1. In the first case they add up to 7.05, so today gets 1000 * 1.5 / 7.05
    // = 212.77. At 800 the past days shrink to 64 each and the other 672 points are shared by
    // weight. The capped day gets 192 instead of 260.87, and its neighbours split the 68.87
    // evenly.
    const struct {
        const char* name;
        QList<Date> days;
        Date now;
        std::optional<int> today;
        double width;
        bool done;
        std::vector<double> expected;
    } cases[] = {
        {"today widest", week(), wednesday, 2, 1000, false, {113.48, 113.48, 212.77, 163.12, 141.84, 127.66, 127.66}},
        {"past days collapse", week(), wednesday, 2, 800, false, {64, 64, 184.95, 141.80, 123.30, 110.97, 110.97}},
        {"tomorrow once today is done", week(), wednesday, 2, 1000, true,
         {119.40, 119.40, 119.40, 223.88, 149.25, 134.33, 134.33}},
        {"week without today", week(), at(2026, 3, 1), std::nullopt, 680, false, {100, 100, 100, 100, 100, 90, 90}},
        {"focus capped", {dayOf(1), dayOf(2), dayOf(3)}, wednesday, 1, 600, false, {173.57, 192, 234.43}},
        {"no past day never collapses", week(), at(2026, 2, 2, 10), 0, 500, false,
         {100.67, 77.18, 67.11, 67.11, 67.11, 60.40, 60.40}},
        {"gone days take everything", week(), at(2026, 2, 8, 10), 6, 300, false, {64, 64, 64, 64, 64, 64, 0}},
    };
    for (const auto& c : cases) {
        const auto columns = WeekLayout::columnsFor(c.days, c.now, c.today, c.width, c.done);
        EXPECT_EQ(widths(columns), c.expected) << c.name;
        double x = 0;
        for (const auto& column : columns) {
            // Summed from the unrounded widths: columns must join without gap or overlap.
            EXPECT_DOUBLE_EQ(column.x, x) << c.name;
            x += column.w;
        }
    }
    const auto collapsed = WeekLayout::columnsFor(week(), wednesday, 2, 800, false);
    EXPECT_TRUE(collapsed[0].gone && collapsed[1].gone && !collapsed[2].gone);
    EXPECT_DOUBLE_EQ(collapsed[2].x, 128);
    EXPECT_TRUE(WeekLayout::columnsFor({}, wednesday, std::nullopt, 500, false).isEmpty());
}

TEST(WeekLayoutColumns, TodayDone)
{
    const Date wednesday = dayOf(2);
    const QList<CalEvent> morning{timed("standup", wednesday, 9, 9.5), timed("later", dayOf(4), 9, 10)};
    // A later day's event does not keep today open: "later" is on Thursday. With no events the
    // hour decides, and on Sunday the week has no tomorrow to move on to.
    const struct {
        const char* name;
        QList<CalEvent> events;
        Date now;
        bool withRoutine;
        bool expected;
    } cases[] = {
        {"without routine", morning, wednesday + 11 * 3600, false, false},
        {"events over", morning, wednesday + 11 * 3600, true, true},
        {"event still running", morning, wednesday + 9.25 * 3600, true, false},
        {"empty day before five", {}, wednesday + 16 * 3600, true, false},
        {"empty day from five", {}, wednesday + 17 * 3600, true, true},
        {"last day of the week", {}, dayOf(6) + 20 * 3600, true, false},
    };
    for (const auto& c : cases) {
        WeekLayout::Input in = input(c.events, c.now);
        if (c.withRoutine)
            in.rhythm = routine();
        const WeekLayout layout(in);
        EXPECT_EQ(layout.todayDone, c.expected) << c.name;
        // The cases that end up done are on Wednesday, so column 3 is tomorrow and must have taken
        // over the extra width.
        if (layout.todayDone) {
            EXPECT_GT(layout.columns[3].w, layout.columns[2].w) << c.name;
        }
    }
}
