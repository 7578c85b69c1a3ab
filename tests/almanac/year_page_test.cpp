/*
 * Checks the year page at three levels: the geometry of its twelve month blocks, the plan that
 * YearPage::draw returns, and a YearPage object asked for the day under a point or the spoken text
 * of a month. The plan tests look up fills and texts by name and by an unpadded day key such as
 * "2026-3-18", then compare their position, colour and opacity with values worked out from the
 * same Layout. Both draw and setPage are given the moment that counts as today, which decides what
 * is past, present or ahead. All the expected positions therefore rest on one window size and on
 * the calendar of 2026.
 */
#include "almanac/year_page.h"

#include "core/ink.h"
#include "core/palette.h"
#include "core/sky.h"

#include "page_fixture.h"

using namespace page_fixture;

namespace {

// The layout numbers below are worked out from this size. At 760 high a cell's height comes from
// the block, about 30.96, and stays under the cap of 0.9 of its width, about 34.71, so the
// ordinary rule is the one measured.
const QSizeF window(1240, 760);
const Date now = at(2026, 3, 18, 10); // a Wednesday morning

// Takes the moment as an argument so that a test can move the time of day, as the disc test does,
// while year and window stay fixed.
PagePlan draw2026(const Almanac& almanac, Date moment = now)
{
    return YearPage::draw(2026, almanac, moment, window);
}

YearPage::Layout layout()
{
    return {window};
}

} // namespace

TEST(YearLayout, MeasuresFollowThePageSize)
{
    const YearPage::Layout wide = layout();
    // Four blocks share the width left between margins of 24: (1240 - 48) / 4 = 298.
    EXPECT_DOUBLE_EQ(wide.blockWidth(), 298);
    EXPECT_DOUBLE_EQ(wide.blockHeight(), (760 - 28.8) / 3);
    // The seven columns take 270 of the block's 298, so a strip of 28 stays free on the right. A
    // point in that strip belongs to no day.
    EXPECT_DOUBLE_EQ(wide.cellWidth(), 270.0 / 7);
    // Of the 58 taken from the block's height, 50 lie above the grid, as gridTop shows below. Six
    // rows share the rest: (243.73 - 58) / 6 is about 30.96.
    EXPECT_DOUBLE_EQ(wide.cellHeight(), (wide.blockHeight() - 58) / 6);
    EXPECT_EQ(wide.origin(1), QPointF(24, 14.4));
    // Months run from 1 and fill rows of four, so June has index 5: column 5 % 4 = 1 and row 5 / 4
    // = 1.
    EXPECT_EQ(wide.origin(6), QPointF(24 + 298, 14.4 + wide.blockHeight()));
    EXPECT_EQ(wide.origin(12), QPointF(24 + 3 * 298, 14.4 + 2 * wide.blockHeight()));
    EXPECT_DOUBLE_EQ(wide.gridTop(6), wide.origin(6).y() + 50);
    // Rows and columns count from 0, unlike months. The 322 is June's left edge, 24 + 298.
    EXPECT_EQ(wide.cell(6, 2, 3), QRectF(322 + 3 * wide.cellWidth(), wide.gridTop(6) + 2 * wide.cellHeight(),
                                         wide.cellWidth(), wide.cellHeight()));
    // A tall page's cells stop at 0.9 of their width.
    const YearPage::Layout tall{QSizeF(1240, 1600)};
    // The width is the same as before, so the cap is 0.9 * 38.57, about 34.71, however much height
    // the block has to give.
    EXPECT_DOUBLE_EQ(tall.cellHeight(), 0.9 * 270 / 7);
}

// Each case names a point and the day expected there, with nullopt for points outside the grid and
// for blank cells. The layout passed to day() is the one the points were made from, so both sides
// agree on the geometry.
TEST(YearPage, DayUnderAPoint)
{
    struct Case {
        const char* name;
        const char* weekStart;
        QPointF point;
        std::optional<Date> day;
    };
    const YearPage::Layout measures = layout();
    const qreal cw = measures.cellWidth();
    const QPointF january = measures.origin(1);
    // Centres keep the ordinary cases well away from cell edges. The case for 1 March uses a top
    // left corner instead, which shows that this edge belongs to the cell. March 2026 begins on a
    // Sunday, so its first cell holds a day.
    const auto centre = [&](int month, int row, int column) { return measures.cell(month, row, column).center(); };
    // January 2026 begins on a Thursday: four blank cells from Sunday, three from Monday.
    const Case cases[] = {
        {"the page's margin", "sunday", {10, 10}, std::nullopt},
        {"the month's name", "sunday", january + QPointF(5, 10), std::nullopt},
        {"the weekday letters", "sunday", {january.x() + 5 * cw, measures.gridTop(1) - 5}, std::nullopt},
        {"the gap right of the grid", "sunday", {january.x() + 7 * cw + 5, measures.gridTop(1) + 5}, std::nullopt},
        {"below the grid", "sunday", {january.x() + 5, measures.gridTop(1) + 6 * measures.cellHeight() + 1},
         std::nullopt},
        {"a blank cell before the first", "sunday", centre(1, 0, 3), std::nullopt},
        {"the first", "sunday", centre(1, 0, 4), at(2026, 1, 1)},
        {"a cell after the last", "sunday", centre(1, 5, 0), std::nullopt},
        {"the last", "sunday", centre(1, 4, 6), at(2026, 1, 31)},
        {"a cell's top left corner", "sunday", measures.cell(3, 0, 0).topLeft(), at(2026, 3, 1)},
        {"December", "sunday", centre(12, 4, 4), at(2026, 12, 31)},
        {"the first from Monday", "monday", centre(1, 0, 3), at(2026, 1, 1)},
        {"one column on from Monday", "monday", centre(1, 0, 4), at(2026, 1, 2)},
    };
    // With four blanks, 31 January has index 4 + 30 = 34, which is row 4, column 6, and the cell
    // after it opens row 5. December 2026 has two blanks from Sunday, so the 31st has index 32:
    // row 4, column 4.
    YearPage page;
    page.setPage(2026, Almanac::empty(), now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page was set once before the loop, so a changed week start has to take effect in
        // day() without another setPage. The object lives for one turn of the loop.
        Setting start(QStringLiteral("weekStart"), QString::fromUtf8(c.weekStart));
        EXPECT_EQ(page.day(c.point, measures), c.day);
    }
}

TEST(YearPlan, AnEmptyAlmanacDrawsQuietNumbersOnly)
{
    const PagePlan plan = draw2026(Almanac::empty());
    EXPECT_TRUE(plan.fillsNamed(QStringLiteral("dot")).isEmpty());
    EXPECT_TRUE(plan.fillsNamed(QStringLiteral("band")).isEmpty());
    EXPECT_TRUE(plan.textsNamed(QStringLiteral("places")).isEmpty());
    const auto days = plan.textsNamed(QStringLiteral("day"));
    // 2026 is not a leap year, so 365 means one number for each day and none for the blank cells
    // around a month.
    ASSERT_EQ(days.size(), 365);
    // Today is left out because its number is styled for the disc behind it, which has its own
    // test.
    for (const PagePlan::Text* day : days) {
        if (day->day == u"2026-3-18")
            continue; // today
        SCOPED_TRACE(day->day.toStdString());
        EXPECT_EQ(day->color, Palette::day.quiet);
        EXPECT_EQ(day->style.font().weight(), QFont::Normal);
        // Both sides are at the start of a day, so past means an earlier date and not an earlier
        // hour. The month and day are cut from the key: "2026-3-17" gives 3 and 17.
        const bool past = at(2026, 3, 18) > at(2026, day->day.section('-', 1, 1).toInt(), day->day.section('-', 2).toInt());
        // A quiet number has opacity 0.8, and a past one is dimmed again by 0.45: 17 March gets
        // 0.36 and 19 March 0.8.
        EXPECT_DOUBLE_EQ(day->opacity, past ? 0.8 * 0.45 : 0.8);
    }
    // The first seven letters are January's, starting with Sunday as no test setting is in force
    // here.
    EXPECT_EQ(textsOf(plan.textsNamed(QStringLiteral("letter"))).mid(0, 7),
              (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
}

TEST(YearPlan, NewsDaysAreBoldWithADotInTheSkyOfTheirFirstItem)
{
    const Date early = at(2026, 3, 20, 6, 30);
    const Date earlier = at(2026, 3, 10, 14);
    // The evening run is listed before the morning flight on the 20th, so the dot's colour can
    // match only if the first item is found by time and not by its place in the list.
    const Almanac almanac = almanacOf({minutes(QStringLiteral("Run"), at(2026, 3, 20, 19), 30),
                                       minutes(QStringLiteral("Flight"), early, 30),
                                       minutes(QStringLiteral("Talk"), earlier, 30),
                                       minutes(QStringLiteral("Review"), at(2026, 3, 18, 15), 30)});
    const PagePlan plan = draw2026(almanac);
    struct Case {
        const char* day;
        Date first;
        double opacity;
    };
    // News lifts a number from 0.8 to full opacity, but the dimming of past days still applies:
    // 1.0 on the 20th and 0.45 on the 10th.
    for (const Case& c : {Case{"2026-3-20", early, 1.0}, Case{"2026-3-10", earlier, 0.45}}) {
        SCOPED_TRACE(c.day);
        const auto number = plan.textsNamed(QStringLiteral("day"), QString::fromUtf8(c.day));
        // An assertion is needed here, since the lines below index the first element and would
        // read past the end of an empty list.
        ASSERT_EQ(number.size(), 1);
        EXPECT_EQ(number[0]->style.font().weight(), QFont::DemiBold);
        EXPECT_EQ(number[0]->color, Palette::day.ink);
        EXPECT_DOUBLE_EQ(number[0]->opacity, c.opacity);
        const auto dot = plan.fillsNamed(QStringLiteral("dot"), QString::fromUtf8(c.day));
        ASSERT_EQ(dot.size(), 1);
        // The dot is 3.2 across, so starting 1.6 to the left centres it under the number. Its top
        // lies 7.5 below the number's own point, which ties the dot to the number and not to the
        // cell.
        EXPECT_EQ(dot[0]->rect, QRectF(number[0]->at + QPointF(-1.6, 7.5), QSizeF(3.2, 3.2)));
        // The time and the sun times both come from the item's own moment, not from now, so two
        // days with news at different hours can have different colours.
        EXPECT_EQ(dot[0]->color, Sky::phase(Sky::minuteOfDay(c.first), Sky::sunTimes(c.first)).color());
        EXPECT_DOUBLE_EQ(dot[0]->opacity, c.opacity);
        EXPECT_EQ(dot[0]->ground, Palette::day.paper);
    }
    // Friday 20 March: row 2, column 5 of March.
    const QRectF cell = layout().cell(3, 2, 5);
    // The number sits at 0.45 of the cell's height, a little above the middle. In a cell 30.96
    // high that is about 13.93 down, and the dot then ends near 24.63, still inside the cell.
    EXPECT_EQ(plan.textsNamed(QStringLiteral("day"), QStringLiteral("2026-3-20"))[0]->at,
              QPointF(cell.center().x(), cell.top() + 0.45 * cell.height()));
    // Today takes a disc and no dot, news or not.
    EXPECT_TRUE(plan.fillsNamed(QStringLiteral("dot"), QStringLiteral("2026-3-18")).isEmpty());
}

TEST(YearPlan, TodayOnADiscInTheSkysColour)
{
    struct Case {
        const char* name;
        Date now;
    };
    // Two times on one date keep the cell and the key the same while the sky's phase changes, so
    // the disc has to follow the hour and not just the date.
    for (const Case& c : {Case{"at noon", at(2026, 3, 18, 12)}, Case{"at night", at(2026, 3, 18, 23, 30)}}) {
        SCOPED_TRACE(c.name);
        const PagePlan plan = draw2026(Almanac::empty(), c.now);
        const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(c.now), Sky::sunTimes(c.now));
        const auto disc = plan.fillsNamed(QStringLiteral("disc"));
        ASSERT_EQ(disc.size(), 1);
        // March 2026 has no blank cells from Sunday, so the 18th has index 17: row 2, column 3.
        const QRectF cell = layout().cell(3, 2, 3);
        // The smaller side sets the radius: 0.42 * 30.96 is about 13.0. With its centre 13.93
        // down, the disc stays within the cell's top edge.
        const qreal radius = 0.42 * std::min(cell.width(), cell.height());
        EXPECT_EQ(disc[0]->day, QStringLiteral("2026-3-18"));
        EXPECT_EQ(disc[0]->rect.center(), QPointF(cell.center().x(), cell.top() + 0.45 * cell.height()));
        EXPECT_DOUBLE_EQ(disc[0]->rect.width(), 2 * radius);
        EXPECT_EQ(disc[0]->painted(), phase.color());
        const auto number = plan.textsNamed(QStringLiteral("day"), QStringLiteral("2026-3-18"));
        ASSERT_EQ(number.size(), 1);
        EXPECT_EQ(number[0]->style.font().weight(), QFont::DemiBold);
        // The number has to stand out from the disc, so the phase decides between ink and white.
        // The disc's own colour is not enough to tell which.
        EXPECT_EQ(number[0]->color, (phase.wantsInk ? Ink::ink : Rgb{1, 1, 1, 1}));
    }
}

// A year other than the current one has no today, so the disc must be absent and all its days
// share one opacity. March of such a year must not be taken for the current month either.
TEST(YearPlan, OtherYearsAreAllPastOrAllAhead)
{
    for (const int year : {2025, 2027}) {
        SCOPED_TRACE(year);
        const PagePlan plan = YearPage::draw(year, Almanac::empty(), now, window);
        EXPECT_TRUE(plan.fillsNamed(QStringLiteral("disc")).isEmpty());
        // Assertions in these loops stop at the first wrong day, where expectations could report
        // the same fault hundreds of times.
        for (const PagePlan::Text* day : plan.textsNamed(QStringLiteral("day")))
            ASSERT_DOUBLE_EQ(day->opacity, year < 2026 ? 0.8 * 0.45 : 0.8);
        for (const PagePlan::Text* title : plan.textsNamed(QStringLiteral("month")))
            ASSERT_EQ(title->color, Palette::day.ink);
    }
}

TEST(YearPlan, OnlyThisMonthsTitleIsHighlighted)
{
    const PagePlan plan = draw2026(Almanac::empty());
    const auto titles = plan.textsNamed(QStringLiteral("month"));
    ASSERT_EQ(titles.size(), 12);
    // The accent is taken from the phase at the same moment that was given to draw, since the
    // title follows the sky as the disc does.
    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(now), Sky::sunTimes(now));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // The titles come in month order and count from 0, so March is 2 here but 3 for the
        // layout, hence the i + 1 below.
        const bool march = i == 2;
        EXPECT_EQ(titles[i]->color, march ? phase.accent(Palette::day) : Palette::day.ink);
        EXPECT_EQ(titles[i]->style.font().weight(), march ? QFont::DemiBold : QFont::Normal);
        EXPECT_EQ(titles[i]->style.font().family(), QStringLiteral("Noto Serif"));
        EXPECT_EQ(titles[i]->at, layout().origin(i + 1));
    }
    EXPECT_EQ(titles[2]->text, QStringLiteral("March"));
}

TEST(YearPlan, TripsAcrossAMonthEnd)
{
    Itinerary trip = home();
    // Trips include both end days. This one is cut by the month's end and also by the ends of week
    // rows, so a single trip needs four bands.
    addTrip(trip, at(2026, 3, 28), at(2026, 4, 9), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    addTrip(trip, at(2026, 4, 20), at(2026, 4, 21), placeIn(QStringLiteral("Lisbon"), "Atlantic/Azores"));
    // The 22nd lies between this trip and the one before it, so the two can't join even though
    // they share a week row. It also brings Tokyo into April for a second time.
    addTrip(trip, at(2026, 4, 23), at(2026, 4, 23), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    const Almanac almanac = almanacOf({minutes(QStringLiteral("Dinner"), at(2026, 3, 30, 12), 60)}, trip);
    const PagePlan plan = draw2026(almanac);
    const YearPage::Layout measures = layout();
    const qreal cw = measures.cellWidth();
    const qreal ch = measures.cellHeight();

    // March: Saturday the 28th ends a week row; the 29th to the 31st start the next.
    const auto march = plan.fillsNamed(QStringLiteral("band"), QStringLiteral("2026-3-28"));
    const auto marchEnd = plan.fillsNamed(QStringLiteral("band"), QStringLiteral("2026-3-29"));
    ASSERT_EQ(march.size(), 1);
    ASSERT_EQ(marchEnd.size(), 1);
    // A band is inset by 1 on each side, which takes 2 from the width and the height. The 28th has
    // index 27, so it is row 3, column 6.
    EXPECT_EQ(march[0]->rect, QRectF(measures.cell(3, 3, 6).topLeft() + QPointF(1, 1), QSizeF(cw - 2, ch - 2)));
    // Three days make one rectangle, inset only at its outer edges: 3 * cw - 2, not three times cw
    // - 2.
    EXPECT_EQ(marchEnd[0]->rect, QRectF(measures.cell(3, 4, 0).topLeft() + QPointF(1, 1), QSizeF(3 * cw - 2, ch - 2)));
    // Half the cell's height would be about 15.48, so the limit of 8 decides here.
    EXPECT_DOUBLE_EQ(march[0]->radius, std::min(0.5 * ch, 8.0));
    // April: the 1st to the 4th, the 5th to the 9th, and a band for each later run.
    EXPECT_EQ(plan.fillsNamed(QStringLiteral("band"), QStringLiteral("2026-4-1")).size(), 1);
    EXPECT_EQ(plan.fillsNamed(QStringLiteral("band"), QStringLiteral("2026-4-5")).size(), 1);
    EXPECT_EQ(plan.fillsNamed(QStringLiteral("band"), QStringLiteral("2026-4-23")).size(), 1);
    // Without a day the lookup returns the bands of the whole year: two in March, two for the same
    // trip in April, then Lisbon and the second Tokyo.
    EXPECT_EQ(plan.fillsNamed(QStringLiteral("band")).size(), 2 + 2 + 1 + 1);

    const auto places = plan.textsNamed(QStringLiteral("places"));
    // Only months with a trip get a label. April has Tokyo twice but names it once, in the order
    // of the first visits.
    EXPECT_EQ(textsOf(places), (QStringList{"Tokyo", "Tokyo, Lisbon"}));
    EXPECT_EQ(places[0]->anchor, PagePlan::Anchor::topRight);
    // The label ends at the grid's right edge, seven cells from the block's left, and not at the
    // block's edge 28 further on.
    EXPECT_EQ(places[0]->at, measures.origin(3) + QPointF(7 * cw, 4));
    EXPECT_TRUE(places[0]->style.font().italic());

    // A dot on a band is mixed on the band's own colour.
    const auto dot = plan.fillsNamed(QStringLiteral("dot"), QStringLiteral("2026-3-30"));
    ASSERT_EQ(dot.size(), 1);
    EXPECT_EQ(dot[0]->ground, mixed(PagePlan::tripColor, 0.085, Palette::day.paper));
}

TEST(YearPlan, ALongPlaceListKeepsToItsShareOfTheBlock)
{
    Itinerary trip = home();
    const QStringList cities{"San Francisco", "Kuala Lumpur", "Rio de Janeiro", "Johannesburg", "Buenos Aires"};
    // One-day trips on the 1st, 3rd, 5th, 7th and 9th keep five separate places within a single
    // month, too many for one label.
    for (int i = 0; i < cities.size(); ++i)
        addTrip(trip, at(2026, 9, 1 + 2 * i), at(2026, 9, 1 + 2 * i), placeIn(cities[i], "Asia/Tokyo"));
    const PagePlan plan = draw2026(almanacOf({}, trip));
    const YearPage::Layout measures = layout();
    const auto places = plan.textsNamed(QStringLiteral("places"));
    ASSERT_EQ(places.size(), 1);
    EXPECT_TRUE(places[0]->text.endsWith(QChar(0x2026)));
    // The limit is 270 - 0.42 * 298, about 144.84, measured from the grid's right edge where the
    // label is anchored.
    EXPECT_LE(places[0]->width, 7 * measures.cellWidth() - 0.42 * measures.blockWidth());
    // September is the longest month name, so it puts the title's share to the hardest test: 0.55
    // * 298 is 163.9.
    const auto september = plan.textsNamed(QStringLiteral("month"))[8];
    EXPECT_EQ(september->text, QStringLiteral("September"));
    EXPECT_LE(september->width, 0.55 * measures.blockWidth());
}

TEST(YearPage, SpokenMonths)
{
    Itinerary trip = home();
    addTrip(trip, at(2026, 3, 2), at(2026, 3, 3), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    addTrip(trip, at(2026, 3, 10), at(2026, 3, 10), placeIn(QStringLiteral("Lisbon"), "Atlantic/Azores"));
    addTrip(trip, at(2026, 3, 20), at(2026, 3, 21), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    // Three events on 12 March and the review on the 31st make the four expected for March. The
    // review on 1 April must count for April alone.
    QList<CalEvent> events = busyDay(2026, 3, 12, 3);
    events.append(minutes(QStringLiteral("Review"), at(2026, 3, 31, 15), 30));
    events.append(minutes(QStringLiteral("Review"), at(2026, 4, 1, 15), 30));
    YearPage page;
    page.setPage(2026, almanacOf(events, trip), now);
    // Tokyo is visited before and after Lisbon but is spoken once. April and May have no trips and
    // so no places, and only a count of exactly 1 takes the singular.
    EXPECT_EQ(page.spoken(3), QStringLiteral("March: 4 events besides routine, in Tokyo and Lisbon"));
    EXPECT_EQ(page.spoken(4), QStringLiteral("April: 1 event besides routine"));
    EXPECT_EQ(page.spoken(5), QStringLiteral("May: 0 events besides routine"));
}
