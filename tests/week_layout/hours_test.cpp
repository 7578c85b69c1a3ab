// Day spans, the hours shown, their height, zoom, held hours and edge chips.
#include "week_fixture.h"

using namespace weekfixture;

namespace {

// Page height whose grid gets exactly `avail` points (no all-day band).
double heightFor(double avail)
{
    // The 44 points added here are what the layout keeps from the grid, so the hour height of a
    // filled page is `avail` divided by the hours shown: 440 over 11 hours is 40.
    return avail + 28 + 16;
}

// The part of a layout these tests compare as one value. Equality is exact for `hour` too, so
// uneven heights are written as quotients such as 556.0 / 11, not as rounded decimals.
struct Shown {
    int start;
    int end;
    double hour;
    bool scrolls;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of Shown.
void PrintTo(const Shown& s, std::ostream* out)
{
    *out << s.start << "-" << s.end << " @" << s.hour << (s.scrolls ? " scrolls" : "");
}

Shown shown(const WeekLayout& l)
{
    return {l.startHour, l.endHour, l.hourHeight, l.scrolls};
}

// Returns copies, so it can be called on a temporary layout. An event that crosses midnight gives
// one item per day, and one that is not drawn in the grid gives an empty list.
QList<WeekLayout::Item> itemsOf(const WeekLayout& layout, const QString& id)
{
    QList<WeekLayout::Item> found;
    for (const WeekLayout::Item& item : layout.items) {
        if (item.event->id == id)
            found.append(item);
    }
    return found;
}

} // namespace

TEST(WeekLayoutHours, AutomaticRange)
{
    const Date monday10 = dayOf(0);
    const Date today = dayOf(2);
    // An event of an hour and a half is widened to six hours, 10 to 16. At 18:40 the range must
    // reach 19 to show the current hour. An event until 23:30 rounds up to 24, where the day ends,
    // so the missing hours are added before it, back to 18. On the tall page eight hours would be
    // 107 points each; three more at either end bring that down to about 61.
    const struct {
        const char* name;
        QList<CalEvent> events;
        Date now;
        double avail;
        Shown expected;
    } cases[] = {
        {"empty week", {}, at(2026, 3, 1), 556, {8, 19, 556.0 / 11, false}},
        {"empty week at night", {}, today + 23 * 3600, 556, {8, 19, 556.0 / 11, false}},
        {"one event, six hours", {timed("e", monday10, 10, 11.5)}, at(2026, 3, 1), 356, {10, 16, 356.0 / 6, false}},
        {"current hour in view", {timed("e", today, 10, 11.5)}, today + 18 * 3600 + 40 * 60, 356,
         {10, 19, 356.0 / 9, false}},
        {"late event tonight", {timed("e", today, 21, 23.5)}, today + 23 * 3600 + 10 * 60, 356,
         {18, 24, 356.0 / 6, false}},
        // The hours widen alternately at both ends until they fill a tall page.
        {"tall page", {timed("e", monday10, 9, 17)}, at(2026, 3, 1), 856, {6, 20, 856.0 / 14, false}},
    };
    for (const auto& c : cases) {
        const WeekLayout layout(input(c.events, c.now, {1048, heightFor(c.avail)}));
        EXPECT_EQ(shown(layout), c.expected) << c.name;
        EXPECT_TRUE(layout.chips.isEmpty()) << c.name;
    }
}

TEST(WeekLayoutHours, Zoom)
{
    // Eleven empty hours at exactly 40 points.
    WeekLayout::Input in = input({}, at(2026, 3, 1), {1048, heightFor(440)});
    EXPECT_EQ(shown(WeekLayout(in)), (Shown{8, 19, 40, false}));
    in.zoom = 2;
    // Each zoom step is a factor of 1.25: 40 * 1.25 * 1.25 is 62.5. Eleven such hours need 687.5
    // points of the 440, so the grid scrolls.
    EXPECT_EQ(shown(WeekLayout(in)), (Shown{8, 19, 62.5, true}));
    in.zoom = -3;
    // Three steps out give 20.48 points, at which eleven hours leave the page half empty. The
    // range grows to 22 hours, which fill it at 20 each; the end stops at 24, so the start takes
    // the rest.
    EXPECT_EQ(shown(WeekLayout(in)), (Shown{2, 24, 20, false}));
}

TEST(WeekLayoutHours, HeldHours)
{
    WeekLayout::Input in = input({}, at(2026, 3, 1), {1048, heightFor(456)});
    in.hours = WeekLayout::Hours{9, 17};
    EXPECT_EQ(shown(WeekLayout(in)), (Shown{9, 17, 57, false}));
    in.size = {1048, 100};
    // The page leaves 56 points for eight hours, 7 each. The height stops at 26 instead and the
    // grid scrolls, with the held hours unchanged.
    EXPECT_EQ(shown(WeekLayout(in)), (Shown{9, 17, 26, true}));
    in.heldScrolled = true;
    in.size = {1048, heightFor(8 * 26)};
    // Eight hours at 26 points fit exactly, so nothing scrolls even with `heldScrolled` set.
    EXPECT_EQ(shown(WeekLayout(in)), (Shown{9, 17, 26, false}));
}

TEST(WeekLayoutHours, OutliersBecomeEdgeChips)
{
    const QList<CalEvent> events{timed("early", dayOf(0), 5, 6), timed("late", dayOf(1), 20, 23),
                                 timed("a", dayOf(2), 9, 10), timed("b", dayOf(3), 11, 12),
                                 timed("c", dayOf(4), 14, 15)};
    const WeekLayout layout(input(events, at(2026, 3, 1), {1048, heightFor(356)}));
    // From 5 to 23 the 18 hours would need 468 points at the least height of 26, more than the 356
    // there are. Taking out "late" saves eight hours, "early" only four, so "late" goes and ten
    // hours of 35.6 remain.
    EXPECT_EQ(shown(layout), (Shown{5, 15, 35.6, false}));
    ASSERT_EQ(layout.chips.size(), 1);
    EXPECT_EQ(layout.chips[0].event->id, QStringLiteral("late"));
    EXPECT_FALSE(layout.chips[0].top);
    EXPECT_TRUE(itemsOf(layout, "late").isEmpty());

    // With fewer than three spans nothing is taken out: the grid scrolls instead.
    const WeekLayout two(input(events.mid(0, 2), at(2026, 3, 1), {1048, heightFor(356)}));
    EXPECT_TRUE(two.chips.isEmpty());
    EXPECT_EQ(shown(two), (Shown{5, 23, 26, true}));
}

TEST(WeekLayoutHours, EdgeChipQuotaIsATenthOfTheSpans)
{
    QList<CalEvent> events{timed("early", dayOf(0), 5, 6), timed("late", dayOf(1), 20, 23)};
    for (int i = 0; i < 23; ++i)
        events.append(timed(QStringLiteral("noon%1").arg(i), dayOf(i % 7), 12, 13));
    // 25 spans allow two chips. Without "late" the range is still 5 to 13, which needs 208 of the
    // 176 points, so "early" has to go as well.
    const WeekLayout layout(input(events, at(2026, 3, 1), {1048, heightFor(176)}));
    ASSERT_EQ(layout.chips.size(), 2);
    EXPECT_EQ(layout.chips[0].event->id, QStringLiteral("late"));
    EXPECT_EQ(layout.chips[1].event->id, QStringLiteral("early"));
    EXPECT_TRUE(layout.chips[1].top);
    // Only the noon hour is left, widened to the six-hour minimum.
    EXPECT_EQ(shown(layout), (Shown{12, 18, 176.0 / 6, false}));
}

TEST(WeekLayoutHours, ChipsOutsideHeldHours)
{
    WeekLayout::Input in = input({timed("evening", dayOf(0), 17.5, 19.5), timed("morning", dayOf(0), 7, 10),
                                  timed("dawn", dayOf(0), 6, 7), timed("inside", dayOf(0), 10, 11)},
                                 at(2026, 3, 1), {1048, heightFor(456)});
    in.hours = WeekLayout::Hours{9, 18};
    const WeekLayout layout(in);
    // "evening" and "morning" reach into the held hours by 30 and 60 minutes, yet they become
    // chips and are not drawn as blocks too. Only "inside" is an item.
    ASSERT_EQ(layout.chips.size(), 3);
    const auto slotOf = [&](int i) {
        return std::tuple(layout.chips[i].event->id, layout.chips[i].top, layout.chips[i].slot);
    };
    // Slots are counted separately for the top and bottom edge of a day, so both "evening" and
    // "morning" have slot 0.
    EXPECT_EQ(slotOf(0), std::tuple(QStringLiteral("evening"), false, 0));
    EXPECT_EQ(slotOf(1), std::tuple(QStringLiteral("morning"), true, 0));
    EXPECT_EQ(slotOf(2), std::tuple(QStringLiteral("dawn"), true, 1));
    EXPECT_EQ(layout.items.size(), 1);
}

TEST(WeekLayoutHours, OvernightEventGivesTwoSpansAndTwoChips)
{
    const CalEvent night = event("night", at(2026, 2, 2, 22), at(2026, 2, 3, 2));
    WeekLayout::Input in = input({night}, at(2026, 3, 1), {1048, heightFor(576)});
    in.hours = WeekLayout::Hours{0, 24};
    const WeekLayout whole(in);
    const auto items = itemsOf(whole, "night");
    ASSERT_EQ(items.size(), 2);
    // An hour is 24 points here: 22:00 lies at 8 + 22 * 24 = 536, and two hours less the 1.5 point
    // gap are 46.5.
    EXPECT_EQ(std::tuple(items[0].day, items[0].y, items[0].h), std::tuple(0, 536.0, 46.5));
    EXPECT_EQ(std::tuple(items[1].day, items[1].y, items[1].h), std::tuple(1, 8.0, 46.5));

    // Outside the hours it gives a chip on each day, told apart by day.
    in.hours = WeekLayout::Hours{8, 20};
    const WeekLayout held(in);
    ASSERT_EQ(held.chips.size(), 2);
    // Monday's part lies after 20:00 and goes to the bottom edge, Tuesday's lies before 8:00 and
    // goes to the top.
    EXPECT_FALSE(held.chips[0].top);
    EXPECT_TRUE(held.chips[1].top);
    EXPECT_EQ(held.chips[0].identity(), QStringLiteral("night#%1").arg(held.dayKey(0)));
    EXPECT_NE(held.chips[0].identity(), held.chips[1].identity());
}

TEST(WeekLayoutHours, DaylightSavingDaySpans)
{
    WeekLayout::Input in = input({event("night", at(2026, 3, 28, 22), at(2026, 3, 29, 5))}, at(2026, 5, 1),
                                 {1048, heightFor(576)});
    // Clocks in Berlin go from 2:00 to 3:00 on Sunday 29 March 2026, the last day of this week.
    in.weekStart = at(2026, 3, 23);
    in.hours = WeekLayout::Hours{0, 24};
    const WeekLayout layout(in);
    const auto items = itemsOf(layout, "night");
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].day, 5);
    EXPECT_DOUBLE_EQ(items[0].y, layout.y(1320));
    EXPECT_EQ(items[1].day, 6);
    EXPECT_DOUBLE_EQ(items[1].y, layout.y(0));
    // Only four hours pass between midnight and 5:00 on that Sunday, but the block must end at the
    // clock time, minute 300, not at minute 240.
    EXPECT_DOUBLE_EQ(items[1].h, layout.y(300) - layout.y(0) - 1.5);
}

TEST(WeekLayoutHours, StartsBetweenAndInsideOverlappingDays)
{
    // Wednesday in Tokyo ends at 16:00 Berlin time; Thursday at home begins at midnight.
    Travel east;
    east.places[QDate(2026, 2, 4)] = tokyo();
    WeekLayout::Input gap = input({timed("evening", dayOf(2), 18, 19)}, at(2026, 3, 1), {1048, heightFor(576)});
    gap.itinerary = east.itinerary();
    gap.hours = WeekLayout::Hours{0, 24};
    // The event lies in the eight hours that belong to neither column's day, and it stays with the
    // day before.
    EXPECT_EQ(itemsOf(WeekLayout(gap), "evening").first().day, 2);

    // Thursday in Tokyo overlaps Wednesday at home from 16:00; the flight lands at 7:00 there.
    Travel flight;
    flight.places[QDate(2026, 2, 5)] = tokyo();
    const DayCalendar tokyoCal(QTimeZone("Asia/Tokyo"));
    // 7:00 in Tokyo is 23:00 on Wednesday in Berlin. Until then Wednesday's column holds the
    // events, although Thursday in Tokyo has begun.
    flight.arrivals[QDate(2026, 2, 5)] = tokyoCal.date(2026, 2, 5, 7, 0);
    const Date breakfast = tokyoCal.date(2026, 2, 5, 7, 30);
    WeekLayout::Input in = input({event("breakfast", breakfast, breakfast + 1800), timed("brunch", dayOf(2), 17, 18),
                                  event("Gym", tokyoCal.date(2026, 2, 5, 12), tokyoCal.date(2026, 2, 5, 13))},
                                 at(2026, 3, 1), {1048, heightFor(576)});
    in.itinerary = flight.itinerary();
    in.hours = WeekLayout::Hours{0, 24};
    const WeekLayout layout(in);
    const auto breakfasts = itemsOf(layout, "breakfast");
    ASSERT_EQ(breakfasts.size(), 1);
    EXPECT_EQ(breakfasts[0].day, 3);
    // Placed by Tokyo's clock, 7:30 or minute 450, though it is 23:30 on Wednesday in Berlin.
    EXPECT_DOUBLE_EQ(breakfasts[0].y, layout.y(450));
    // 17:00 in Berlin is already 1:00 on Thursday in Tokyo, but that is before the landing.
    EXPECT_EQ(itemsOf(layout, "brunch").first().day, 2);
    // The gym belongs to home: it is not drawn in the away column.
    const auto gym = itemsOf(layout, "Gym");
    EXPECT_TRUE(std::none_of(gym.begin(), gym.end(), [](const auto& item) { return item.day == 3; }));
}
