// The all-day band and the trip row.
#include "week_fixture.h"

using namespace weekfixture;

namespace {

// The end is exclusive: it is the midnight after the last day covered, so allDay("mon-wed", 0, 3)
// runs from Monday 0:00 to Thursday 0:00 and fills columns 0 to 2.
CalEvent allDay(const QString& id, int firstDay, int days)
{
    return event(id, dayOf(firstDay), dayOf(firstDay + days), true);
}

// An uncut bar has piece 0. A bar cut around overflow days is found under the day key of each
// piece's first day, so asking for piece 0 alone would miss it.
bool hasBar(const WeekLayout& layout, const QString& id, int piece = 0)
{
    return std::any_of(layout.bars.begin(), layout.bars.end(),
                       [&](const WeekLayout::Bar& b) { return b.event->id == id && b.piece == piece; });
}

// A missing bar is recorded as a failure but does not stop the test: the caller goes on with a
// default Bar, and its own comparisons may then fail as well. The first message is the one to
// read.
WeekLayout::Bar bar(const WeekLayout& layout, const QString& id, int piece = 0)
{
    for (const WeekLayout::Bar& b : layout.bars) {
        if (b.event->id == id && b.piece == piece)
            return b;
    }
    ADD_FAILURE() << "no bar " << id.toStdString() << "#" << piece;
    return {};
}

} // namespace

// The cases sit on both sides of each limit. From midnight, 23:58 is enough and 23:57 is not; from
// any other hour, 25 hours count and 23 do not. On 29 March 2026 Berlin's clocks go forward, so
// midnight to midnight lasts just 23 hours and still has to count as a whole day.
TEST(WeekLayoutBand, AllDayLikeEvents)
{
    const struct {
        const char* name;
        Date start;
        Date end;
        bool allDay;
        bool expected;
    } cases[] = {
        {"flagged", at(2026, 2, 3, 9), at(2026, 2, 3, 10), true, true},
        {"midnight to 23:58", at(2026, 2, 3), at(2026, 2, 3, 23, 58), false, true},
        {"midnight to 23:57", at(2026, 2, 3), at(2026, 2, 3, 23, 57), false, false},
        {"25 hours from 10:00", at(2026, 2, 3, 10), at(2026, 2, 4, 11), false, true},
        {"23 hours from 10:00", at(2026, 2, 3, 10), at(2026, 2, 4, 9), false, false},
        {"whole 23-hour day", at(2026, 3, 29), at(2026, 3, 30), false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekLayout::isAllDayLike(event("e", c.start, c.end, c.allDay), berlin()), c.expected)
            << c.name;
    }
}

// The week is 2 to 8 February. Bars are clipped to its columns, and before or after records that
// the event goes on past that edge. The event from 28 January ends at Wednesday 0:00, so its last
// column is 1, not 2.
TEST(WeekLayoutBand, BarsCoverTheirDaysAndRunOn)
{
    const WeekLayout layout(input({allDay("mon-wed", 0, 3), event("from-last-week", at(2026, 1, 28), dayOf(2), true),
                                   event("into-next-week", dayOf(5), at(2026, 2, 12), true)}));
    const auto mw = bar(layout, "mon-wed");
    EXPECT_EQ(std::tuple(mw.first, mw.last, mw.before, mw.after), std::tuple(0, 2, false, false));
    const auto early = bar(layout, "from-last-week");
    EXPECT_EQ(std::tuple(early.first, early.last, early.before, early.after), std::tuple(0, 1, true, false));
    const auto late = bar(layout, "into-next-week");
    EXPECT_EQ(std::tuple(late.first, late.last, late.before, late.after), std::tuple(5, 6, false, true));
    EXPECT_EQ(late.identity(), QStringLiteral("into-next-week#0"));
}

// Bars are placed by start day, the longer first on a tie, each in the lowest row free on all its
// days. The order here is "mon-tue", "tue-fri", "tue", "wed-thu", which differs from the input
// order on purpose.
TEST(WeekLayoutBand, RowsFirstFitLongerFirst)
{
    WeekLayout::Input in = input({allDay("tue", 1, 1), allDay("wed-thu", 2, 2), allDay("mon-tue", 0, 2),
                                  allDay("tue-fri", 1, 4)});
    // Collapsed, Tuesday's three bars would overflow and the bars in the second row would be cut,
    // so the rows could not be looked up by id.
    in.bandExpanded = true;
    const WeekLayout layout(in);
    EXPECT_EQ(bar(layout, "mon-tue").row, 0);
    EXPECT_EQ(bar(layout, "tue-fri").row, 1); // same start as "tue", ends later: lower row
    EXPECT_EQ(bar(layout, "tue").row, 2);
    EXPECT_EQ(bar(layout, "wed-thu").row, 0); // starts the day after "mon-tue" ends
    EXPECT_EQ(layout.bandNeeded, 3);
}

// Collapsed, the band has two rows. On a day that needs more, the second row gives its place to a
// count, which therefore includes the bar it replaces.
TEST(WeekLayoutBand, CollapsedBandCountsWhatIsBehindTheSecondRow)
{
    const QList<CalEvent> events{allDay("a", 1, 1), allDay("b", 1, 1), allDay("c", 1, 1)};
    const WeekLayout collapsed(input(events));
    EXPECT_EQ(collapsed.bandNeeded, 3);
    EXPECT_EQ(collapsed.bandRows, 2);
    // The map goes from column to hidden events: on Tuesday both "b" and "c" are behind the count,
    // though only "c" is past the second row.
    EXPECT_EQ(collapsed.overflow, (std::map<int, int>{{1, 2}}));
    EXPECT_FALSE(hasBar(collapsed, "b", collapsed.dayKey(1)));
    EXPECT_FALSE(hasBar(collapsed, "b"));
    // With "b" gone, the two bars are "a" and "c": a bar of the third row stays in the list, so
    // the list may hold rows beyond bandRows.
    EXPECT_EQ(collapsed.bars.size(), 2);
    // Two rows of 24 points and 4 more for the band: 2 * 24 + 4 = 52.
    EXPECT_EQ(collapsed.bandHeight(), 52);

    WeekLayout::Input in = input(events);
    in.bandExpanded = true;
    const WeekLayout expanded(in);
    EXPECT_EQ(expanded.bandRows, 3);
    EXPECT_TRUE(expanded.overflow.empty());
    EXPECT_EQ(expanded.bars.size(), 3);
}

// "top" and "second" cover the same days, and the one given first gets the upper row. Wednesday
// needs a third row for "w1", so "second" gives up column 2 and is left in two pieces, columns 0
// to 1 and 3 to 4, with the open ends flagged at the cut.
TEST(WeekLayoutBand, SecondRowBarIsCutAroundOverflowDays)
{
    const WeekLayout layout(input({allDay("top", 0, 5), allDay("second", 0, 5), allDay("w1", 2, 1)}));
    // The two hidden on Wednesday are the middle of "second" and "w1".
    EXPECT_EQ(layout.overflow, (std::map<int, int>{{2, 2}}));
    const auto before = bar(layout, "second", layout.dayKey(0));
    const auto after = bar(layout, "second", layout.dayKey(3));
    EXPECT_EQ(std::tuple(before.first, before.last, before.before, before.after), std::tuple(0, 1, false, true));
    EXPECT_EQ(std::tuple(after.first, after.last, after.before, after.after), std::tuple(3, 4, true, false));
    // Both pieces belong to one event, so the piece key has to keep their identities apart.
    EXPECT_NE(before.identity(), after.identity());
    // "top", the two pieces of "second", and "w1" in the third row.
    EXPECT_EQ(layout.bars.size(), 4);
}

// Days in a row at the same place make one trip, and a change of place starts another. Tokyo runs
// from 22 January to 4 February, Osaka is 5 February alone, and the hotel stay across them is
// dropped from the bars.
TEST(WeekLayoutBand, TripsAndStays)
{
    Travel travel;
    for (int day = 22; day <= 31; ++day)
        travel.places[QDate(2026, 1, day)] = tokyo();
    for (int day = 1; day <= 4; ++day)
        travel.places[QDate(2026, 2, day)] = tokyo();
    const WeekItinerary::Place osaka{QStringLiteral("Osaka"), QTimeZone("Asia/Tokyo")};
    travel.places[QDate(2026, 2, 5)] = osaka;
    WeekLayout::Input in = input({event("Stay at Hotel Okura", at(2026, 1, 30, 15), at(2026, 2, 5, 11)),
                                  allDay("conference", 1, 1)});
    in.itinerary = travel.itinerary();
    const WeekLayout layout(in);

    ASSERT_EQ(layout.trips.size(), 2);
    const WeekLayout::Trip& first = layout.trips[0];
    // Tokyo is at +9 and Berlin at +1 in February, hence 480 minutes. The trip began before
    // Monday, so column 0 is not an arrival.
    EXPECT_EQ(std::tuple(first.first, first.last, first.arriving, first.minutes), std::tuple(0, 2, false, 480));
    EXPECT_EQ(first.firstKey, WeekLayout::dayKeyOf(at(2026, 1, 22)));
    EXPECT_EQ(first.place, tokyo());
    const WeekLayout::Trip& second = layout.trips[1];
    // Osaka starts inside the week but is no arrival either: the day before was already spent
    // away, in the same zone.
    EXPECT_EQ(std::tuple(second.first, second.last, second.arriving), std::tuple(3, 3, false));
    EXPECT_EQ(second.firstKey, layout.dayKey(3));
    EXPECT_EQ(layout.bars.size(), 1); // the stay shows as the trip
    // One row for the trips and one for "conference".
    EXPECT_EQ(layout.bandHeight(), 2 * 24 + 4);
}

// The search for a trip's first day has a limit. This trip began on 1 October, 124 days before
// Monday, yet its key stops 60 days back, at 4 December. Day keys count days, so plain subtraction
// works.
TEST(WeekLayoutBand, TripWalksBackAtMostSixtyDays)
{
    Travel travel;
    for (QDate d(2025, 10, 1); d <= QDate(2026, 2, 8); d = d.addDays(1))
        travel.places[d] = tokyo();
    WeekLayout::Input in = input({});
    in.itinerary = travel.itinerary();
    const WeekLayout layout(in);
    ASSERT_EQ(layout.trips.size(), 1);
    EXPECT_EQ(layout.trips[0].firstKey, layout.dayKey(0) - 60);
}

// The trip row comes on top of the two collapsed rows: 3 * 24 + 4 = 76. An empty band is 0 high,
// without the extra 4 points.
TEST(WeekLayoutBand, TwoRowsWithTripsMakeA76PointBand)
{
    Travel travel;
    travel.places[QDate(2026, 2, 4)] = tokyo();
    WeekLayout::Input in = input({allDay("a", 1, 1), allDay("b", 1, 1), allDay("c", 1, 1)});
    in.itinerary = travel.itinerary();
    const WeekLayout layout(in);
    // The day before, 3 February, is spent at home, so this trip does arrive.
    EXPECT_TRUE(layout.trips[0].arriving);
    EXPECT_EQ(layout.bandHeight(), 76);
    EXPECT_EQ(WeekLayout(input({})).bandHeight(), 0);
}

// With seven days laid before the week, its own columns are 7 to 13. The event covers days 4 to 8
// counted from Monday, so columns 11 to 15, and is cut after 13. The part inside the week keeps
// piece 0, the key of an uncut bar, and the part outside is keyed by its first day.
TEST(WeekLayoutBand, StripCutsBarsAtTheWeeksEdges)
{
    const QList<CalEvent> events{event("fri-tue", dayOf(4), dayOf(9), true)};
    const auto rest = std::make_shared<const WeekLayout>(input(events));
    WeekLayout::Input in = input(events);
    in.strip = WeekLayout::Strip{7, 7, rest};
    const WeekLayout strip(in);
    ASSERT_EQ(strip.bars.size(), 2);
    const WeekLayout::Bar& inside = strip.bars[0];
    const WeekLayout::Bar& outside = strip.bars[1];
    EXPECT_EQ(std::tuple(inside.first, inside.last, inside.before, inside.after, inside.piece),
              std::tuple(11, 13, false, true, 0));
    EXPECT_EQ(std::tuple(outside.first, outside.last, outside.before, outside.after, outside.piece),
              std::tuple(14, 15, true, false, strip.dayKey(14)));
}
