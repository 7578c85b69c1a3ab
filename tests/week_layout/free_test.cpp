// Free gaps of today and tomorrow.
#include "week_fixture.h"

using namespace weekfixture;

namespace {

struct Gap {
    int day;
    double from;
    double to;
    bool faint;
    bool operator==(const Gap&) const = default;
};

void PrintTo(const Gap& g, std::ostream* out)
{
    *out << "{" << g.day << ", " << g.from << "-" << g.to << (g.faint ? " faint" : "") << "}";
}

// Today is Wednesday; the hours are held at 8:00 to 20:00 with `hourHeight` points each.
std::vector<Gap> gapsOf(QList<CalEvent> events, double nowHour, bool withRoutine = false, double hourHeight = 48)
{
    WeekLayout::Input in = input(std::move(events), dayOf(2) + nowHour * 3600, {1048, 12 * hourHeight + 44});
    in.hours = WeekLayout::Hours{8, 20};
    if (withRoutine)
        in.rhythm = routine();
    const WeekLayout layout(in);
    std::vector<Gap> gaps;
    for (const WeekLayout::Free& f : layout.free)
        gaps.push_back({f.day, f.from, f.to, f.faint});
    return gaps;
}

const double now1007 = 10 + 7 / 60.0;

} // namespace

TEST(WeekLayoutFree, TodaysGaps)
{
    const Date wed = dayOf(2);
    EXPECT_EQ(gapsOf({timed("a", wed, 11, 12), timed("b", wed, 14, 15)}, now1007),
              (std::vector<Gap>{{2, 615, 660, false}, {2, 720, 840, false}, {2, 900, 960, false}}));
    EXPECT_EQ(gapsOf({timed("a", wed, 10.5, 11)}, now1007), (std::vector<Gap>{{2, 660, 720, false}}));
    // A gap runs to the next event and is then cut at the grid's end, however short it is then.
    EXPECT_EQ(gapsOf({timed("a", wed, 18.5, 19 + 25 / 60.0), timed("b", wed, 23, 23.5)}, 18),
              (std::vector<Gap>{{2, 1165, 1200, false}}));
    EXPECT_EQ(gapsOf({}, now1007), (std::vector<Gap>{{2, 615, 1200, false}}));
    // Fifty minutes at 30 points an hour is 25 points: too small to show.
    EXPECT_EQ(gapsOf({timed("a", wed, 10 + 50 / 60.0, 11)}, 10, false, 30), (std::vector<Gap>{{2, 660, 720, false}}));
}

TEST(WeekLayoutFree, TomorrowWhileTodayIsUnderWay)
{
    const Date thu = dayOf(3);
    EXPECT_EQ(gapsOf({timed("a", thu, 9, 10), timed("b", thu, 13, 14)}, now1007),
              (std::vector<Gap>{{2, 615, 1200, false}, {3, 600, 780, true}}));
}

TEST(WeekLayoutFree, TomorrowOnceTodayIsDone)
{
    const Date thu = dayOf(3);
    EXPECT_EQ(gapsOf({timed("a", thu, 9, 10), timed("b", thu, 13, 14)}, 18, true),
              (std::vector<Gap>{{3, 600, 780, false}, {3, 840, 1200, false}}));
    EXPECT_EQ(gapsOf({}, 18, true), (std::vector<Gap>{{3, 540, 1200, false}}));
}

TEST(WeekLayoutFree, OnlyAWeekWithToday)
{
    WeekLayout::Input in = input({timed("a", dayOf(2), 9, 10)});
    EXPECT_TRUE(WeekLayout(in).free.isEmpty());
    const WeekLayout today(input({}, dayOf(2) + 10 * 3600));
    ASSERT_FALSE(today.free.isEmpty());
    EXPECT_EQ(today.free[0].identity(), QStringLiteral("%1-600.0").arg(today.dayKey(2)));
}
