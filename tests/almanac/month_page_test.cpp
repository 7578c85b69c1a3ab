/*
 * Checks the month page's geometry and its drawing without painting a pixel: Layout turns a month
 * and a size into rows, cells and the day under a point, and draw() returns a PagePlan whose marks
 * are looked up by name and day key and compared number for number. Most drawing tests go through
 * drawMarch(), which fixes the month, the size and the present moment, so the expected coordinates
 * follow from 150-point columns under a 28-point strip. The week start and the night look come
 * from stored defaults, so a test that needs another value holds a Setting guard while it lays out
 * or draws.
 */
#include "almanac/month_page.h"

#include "core/ink.h"
#include "core/palette.h"
#include "core/sky.h"

#include "page_fixture.h"

using namespace page_fixture;

namespace {

// March 2026 begins on a Sunday and has 31 days: with weeks from Sunday it takes five rows, the
// last ending on Saturday 4 April. Seven 150-point columns, rows `cellH` tall.
const Date march = at(2026, 3, 1);
const Date wednesday = at(2026, 3, 18, 10); // "now"

// The height gives `cellH` to a row only while the month takes five rows. With weeks from Monday,
// March 2026 takes six, so a test that changes the week start has to pass its own size.
QSizeF pageWithCells(qreal cellH)
{
    return {1050, MonthPage::strip + 5 * cellH};
}

// A smaller `cellH` leaves a day fewer lines for its content, and another `now` moves today and
// the boundary between past and coming days.
PagePlan drawMarch(const Almanac& almanac, qreal cellH = 100, Date now = wednesday)
{
    return MonthPage::draw(march, almanac, now, pageWithCells(cellH));
}

// The size check doesn't stop the test: with several matches the first is still returned, and with
// none the result is nullptr.
const PagePlan::Text* only(const QList<const PagePlan::Text*>& texts)
{
    EXPECT_EQ(texts.size(), 1);
    return texts.isEmpty() ? nullptr : texts.first();
}

} // namespace

// The lead is the number of days from the week start back to which the grid reaches before the
// 1st, and the rows are lead plus days, divided by seven and rounded up. February 2026 begins on a
// Sunday: from Sunday 0 + 28 fills exactly 4 rows, from Monday 6 + 28 = 34 needs 5. August from
// Sunday has 6 + 31 = 37 and needs 6.
TEST(MonthLayout, RowsFollowTheMonthsFirstWeekdayAndTheWeekStart)
{
    struct Case {
        const char* name;
        int year, month;
        const char* weekStart; // nullptr: the locale's (Sunday in en_US)
        int lead, rows;
    };
    const Case cases[] = {
        {"28 days from the week start", 2026, 2, "sunday", 0, 4},
        {"the same February from Monday", 2026, 2, "monday", 6, 5},
        {"31 days from the week's last day", 2026, 8, "sunday", 6, 6},
        {"31 days from Saturday, weeks from Monday", 2026, 8, "monday", 5, 6},
        {"a Monday first with weeks from Monday", 2026, 6, "monday", 0, 5},
        {"the locale's Sunday", 2027, 2, nullptr, 1, 5},
        {"system means the locale's", 2027, 2, "system", 1, 5},
        {"28 days from Monday on Monday", 2027, 2, "monday", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guard lives for one pass of the loop, so its key is removed before the next case. A
        // case with nullptr therefore runs with nothing stored and gets the locale's week start.
        std::optional<Setting> start;
        if (c.weekStart)
            start.emplace(QStringLiteral("weekStart"), QString::fromUtf8(c.weekStart));
        // The date is deliberately mid-month and mid-afternoon: Layout has to go back to midnight
        // on the 1st by itself. The height of 628 is the 28-point strip plus 600 for the rows, so
        // four rows are 150 tall and six are 100.
        const MonthPage::Layout layout(at(c.year, c.month, 17, 15), QSizeF(700, 628));
        EXPECT_EQ(layout.first, at(c.year, c.month, 1));
        EXPECT_EQ(DayCalendar::current().daysBetween(layout.gridStart, layout.first), c.lead);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_DOUBLE_EQ(layout.cellW, 100);
        EXPECT_DOUBLE_EQ(layout.cellH, 600.0 / c.rows);
    }
}

// Inside the grid the day is gridStart plus 7 * row + column: (975, 178) gives column 6 and row
// (178 - 28) / 100 = 1, so 13 days after 1 March. Points beyond the left, right or bottom edge are
// held to the nearest column or row, so (350, 2000) lands in row 4, column 2, which is 31 March.
// The strip, its lower edge included, has no day, and neither has a page whose cells have no width
// or height.
TEST(MonthLayout, DayUnderAPoint)
{
    struct Case {
        const char* name;
        QSizeF size;
        QPointF point;
        std::optional<Date> day;
    };
    const QSizeF page = pageWithCells(100);
    const Case cases[] = {
        {"the weekday strip", page, {50, 10}, std::nullopt},
        {"the strip's lower edge", page, {50, 28}, std::nullopt},
        {"the first cell", page, {50, 29}, at(2026, 3, 1)},
        {"a cell inside", page, {975, 178}, at(2026, 3, 14)},
        {"past the right edge", page, {1200, 178}, at(2026, 3, 14)},
        {"left of the page", page, {-5, 178}, at(2026, 3, 8)},
        {"below the grid", page, {350, 2000}, at(2026, 3, 31)},
        {"the trailing days", page, {1000, 500}, at(2026, 4, 4)},
        {"a page with no size", {0, 0}, {0, 50}, std::nullopt},
        {"a page with no width", {0, 528}, {0, 100}, std::nullopt},
        {"a page as tall as the strip", {700, 28}, {50, 40}, std::nullopt},
        {"a page shorter than the strip", {700, 20}, {50, 40}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is between optionals, so a case with nullopt fails if any day comes back,
        // even a plausible one.
        EXPECT_EQ(MonthPage::Layout(march, c.size).day(c.point), c.day);
    }
}

// A size without room for cells still has to give a usable plan: no marks, but the paper color
// set, so that the page can be filled.
TEST(MonthPlan, APageWithoutCellsDrawsNothing)
{
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(0, 600), QSizeF(700, 28), QSizeF(700, 10)}) {
        // Width and height are folded into one number to tell the sizes apart in a failure
        // message, such as 700028 for 700 by 28.
        SCOPED_TRACE(size.width() * 1000 + size.height());
        const PagePlan plan = MonthPage::draw(march, Almanac::empty(), wednesday, size);
        EXPECT_TRUE(plan.texts.isEmpty());
        EXPECT_TRUE(plan.fills.isEmpty());
        EXPECT_TRUE(plan.lines.isEmpty());
        EXPECT_EQ(plan.paper, Palette::day.paper);
    }
}

TEST(MonthPlan, StripAndHairlines)
{
    // Weeks from Monday put six days before Sunday 1 March, so the grid has 6 + 31 = 37 days and
    // six rows of 500 / 6 = 83.3 points.
    Setting start(QStringLiteral("weekStart"), QStringLiteral("monday"));
    const PagePlan plan = MonthPage::draw(march, Almanac::empty(), wednesday, QSizeF(700.6, 528));
    const QList<const PagePlan::Text*> names = plan.textsNamed(QStringLiteral("weekday"));
    EXPECT_EQ(textsOf(names), (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    // The name keeps the unrounded column edge, 100.0857 + 12, while the rules below are rounded
    // to stay crisp. The width of 700.6 is there to make the two differ.
    EXPECT_EQ(names[1]->at, QPointF(700.6 / 7 + 12, 8));
    EXPECT_EQ(names[1]->color, Palette::day.quiet);
    // The strip's rule, five rules between six rows and six column rules, each on a half point.
    EXPECT_EQ(plan.lines.elementCount(), 2 * (1 + 5 + 6));
    // A rule takes two path elements, its start and its end, in the order strip, rows, columns.
    // Element 2 therefore starts the first row rule, and the first column rule starts at element 2
    // * (1 + 5) = 12 and ends at 13, on the page's lower edge.
    EXPECT_EQ(plan.lines.elementAt(0).y, 27.5);
    EXPECT_EQ(plan.lines.elementAt(2).y, 111.5); // six rows from Monday: round(28 + 83.3) + 0.5
    EXPECT_EQ(plan.lines.elementAt(12).x, 100.5); // round(100.0857) + 0.5
    EXPECT_EQ(plan.lines.elementAt(13).y, 528);
    EXPECT_DOUBLE_EQ(plan.lineOpacity, 0.07);
}

// Lines start 32 points down the cell and step by 18, so a cell of 100 has room at 32, 50 and 68;
// a fourth at 86 would have only 14 points left. When the items don't all fit, the count takes the
// last line: five items show two and "and 3 more". The count is drawn even where no line fits, so
// that a crowded or tiny cell never hides news silently.
TEST(MonthPlan, NewsTakesTheRoomThereIsAndCountsTheRest)
{
    struct Case {
        const char* name;
        qreal cellH;
        int news;
        int shown;
        QString more;
    };
    const Case cases[] = {
        {"three lines, five items", 100, 5, 2, QStringLiteral("and 3 more")},
        {"three lines, three items", 100, 3, 3, {}},
        {"one line, two items", 60, 2, 0, QStringLiteral("and 2 more")},
        {"no line at all, one item", 30, 1, 0, QStringLiteral("and 1 more")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PagePlan plan = drawMarch(almanacOf(busyDay(2026, 3, 19, c.news)), c.cellH);
        // Day keys have no leading zeros; a padded "2026-03-19" would match nothing.
        const QString day = QStringLiteral("2026-3-19");
        EXPECT_EQ(plan.textsNamed(QStringLiteral("title"), day).size(), c.shown);
        // An item's time and title come and go together, so both counts have to agree.
        EXPECT_EQ(plan.textsNamed(QStringLiteral("time"), day).size(), c.shown);
        const QStringList more = textsOf(plan.textsNamed(QStringLiteral("more"), day));
        EXPECT_EQ(more, c.more.isEmpty() ? QStringList() : QStringList{c.more});
    }
}

// Column 4 starts at 600: times stand 12 points in and titles 48, which gives 612 and 648. The
// smaller offsets of 2 points for the time and 1 for the count are part of the expected positions,
// not rounding.
TEST(MonthPlan, NewsLinesStepDownTheCell)
{
    const PagePlan plan = drawMarch(almanacOf(busyDay(2026, 3, 19, 5)));
    // Thursday 19 March: row 2, column 4.
    const qreal rowY = 28 + 2 * 100;
    const auto titles = plan.textsNamed(QStringLiteral("title"), QStringLiteral("2026-3-19"));
    const auto times = plan.textsNamed(QStringLiteral("time"), QStringLiteral("2026-3-19"));
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text, QStringLiteral("Meeting 1"));
    EXPECT_EQ(titles[0]->at, QPointF(648, rowY + 32));
    EXPECT_EQ(titles[1]->at, QPointF(648, rowY + 50));
    EXPECT_EQ(times[0]->text, QStringLiteral("8:00"));
    EXPECT_EQ(times[0]->at, QPointF(612, rowY + 34));
    // almanacOf() gives the dot to events outside the calendar "a:home", and the title takes its
    // color from that shape.
    EXPECT_EQ(titles[0]->color, CalendarShape(CalendarShape::dot).color(false));
    const PagePlan::Text* more = only(plan.textsNamed(QStringLiteral("more"), QStringLiteral("2026-3-19")));
    EXPECT_EQ(more->at, QPointF(648, rowY + 68 + 1));
}

// All-day events are quiet: the first gets one italic line above the news, and the others are
// neither drawn nor counted. With three of them and three meetings the count reads "and 2 more",
// which is the meetings alone.
TEST(MonthPlan, OnlyTheFirstQuietTitleAndOnlyWhenItFits)
{
    QList<CalEvent> events{allDay(QStringLiteral("Conference"), at(2026, 3, 19), 1),
                           allDay(QStringLiteral("Holiday"), at(2026, 3, 19), 1),
                           allDay(QStringLiteral("Moving"), at(2026, 3, 19), 1)};
    events += busyDay(2026, 3, 19, 3);
    const Almanac almanac = almanacOf(events);
    const QString day = QStringLiteral("2026-3-19");

    const PagePlan roomy = drawMarch(almanac);
    const PagePlan::Text* quiet = only(roomy.textsNamed(QStringLiteral("quiet"), day));
    EXPECT_EQ(quiet->text, QStringLiteral("Conference"));
    EXPECT_EQ(quiet->at, QPointF(612, 228 + 32));
    EXPECT_TRUE(quiet->style.font().italic());
    // The quiet line takes a line of the room: two lines left, so one item and the rest counted.
    EXPECT_EQ(roomy.textsNamed(QStringLiteral("title"), day).size(), 1);
    EXPECT_EQ(textsOf(roomy.textsNamed(QStringLiteral("more"), day)), QStringList{"and 2 more"});

    EXPECT_TRUE(drawMarch(almanac, 48).textsNamed(QStringLiteral("quiet"), day).isEmpty()); // 32 + 16 = 48
    // One point more than the 48 the line needs is enough: the line has to end above the cell's
    // lower edge, and touching it doesn't count as fitting.
    EXPECT_EQ(drawMarch(almanac, 49).textsNamed(QStringLiteral("quiet"), day).size(), 1);
}

// A band covers consecutive days in the same place within one row, inset by 4 points at both ends:
// three columns give 3 * 150 - 8 = 442, one gives 142. The six days in Tokyo cross a row end and
// so make two bands.
TEST(MonthPlan, TripBandsSplitAtRowEnds)
{
    Itinerary trip = home();
    addTrip(trip, at(2026, 3, 5), at(2026, 3, 10), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    // Osaka and Kyoto are on adjacent days in the same time zone, so bands that were joined by
    // zone or by mere adjacency would fail here.
    addTrip(trip, at(2026, 3, 12), at(2026, 3, 12), placeIn(QStringLiteral("Osaka"), "Asia/Tokyo"));
    addTrip(trip, at(2026, 3, 13), at(2026, 3, 13), placeIn(QStringLiteral("Kyoto"), "Asia/Tokyo"));
    const PagePlan plan = drawMarch(almanacOf({}, trip));

    const auto bands = plan.fillsNamed(QStringLiteral("band"));
    ASSERT_EQ(bands.size(), 4);
    // Thursday to Saturday, then Sunday to Tuesday on the next row.
    EXPECT_EQ(bands[0]->rect, QRectF(604, 28 + 32, 442, 20));
    EXPECT_EQ(bands[1]->rect, QRectF(4, 128 + 32, 442, 20));
    EXPECT_EQ(bands[2]->rect, QRectF(604, 128 + 32, 142, 20));
    EXPECT_EQ(bands[3]->rect, QRectF(754, 128 + 32, 142, 20));
    EXPECT_EQ(bands[0]->radius, 6);
    EXPECT_EQ(bands[0]->color, PagePlan::tripColor);
    EXPECT_DOUBLE_EQ(bands[0]->opacity, 0.085);
    // painted() is the color as it ends up on the page, here the faint trip color already mixed
    // into the paper.
    EXPECT_EQ(bands[0]->painted(), mixed(PagePlan::tripColor, 0.085, Palette::day.paper));

    const auto places = plan.textsNamed(QStringLiteral("place"));
    // The place is written again on the second piece, so a row can be read without the one above.
    EXPECT_EQ(textsOf(places), (QStringList{"Tokyo", "Tokyo", "Osaka", "Kyoto"}));
    // The anchor is the text's vertical centre, so y is the band's middle: 32 + 20 / 2 = 42 below
    // the row's top.
    EXPECT_EQ(places[1]->at, QPointF(12, 128 + 42));
    EXPECT_EQ(places[1]->anchor, PagePlan::Anchor::leadingCentre);
    EXPECT_TRUE(places[1]->style.font().italic());
}

// The band takes 32 to 52 in the cell, and the content moves down to 56. The day without a trip
// lies in the same row and keeps 32, so the shift is made by day and not by row.
TEST(MonthPlan, ContentStartsBelowTheBandOnTripDays)
{
    Itinerary trip = home();
    addTrip(trip, at(2026, 3, 5), at(2026, 3, 6), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    const Almanac almanac = almanacOf({minutes(QStringLiteral("Sushi"), at(2026, 3, 6, 5), 60),
                                       minutes(QStringLiteral("Dentist"), at(2026, 3, 4, 9), 60)},
                                      trip);
    const PagePlan plan = drawMarch(almanac);
    EXPECT_EQ(only(plan.textsNamed(QStringLiteral("title"), QStringLiteral("2026-3-6")))->at.y(), 28 + 56);
    EXPECT_EQ(only(plan.textsNamed(QStringLiteral("title"), QStringLiteral("2026-3-4")))->at.y(), 28 + 32);
    // The time is read where the user is that day: 05:00 in Berlin is 13:00 in Tokyo.
    EXPECT_EQ(only(plan.textsNamed(QStringLiteral("time"), QStringLiteral("2026-3-6")))->text, QStringLiteral("1:00"));
}

// Fading has two causes, told apart by the cases: 10 March is past, while 1 April is still to come
// and fades only because it belongs to another month. A past day's number changes color but stays
// opaque; a day of another month fades in both its label and its content.
TEST(MonthPlan, PastAndOtherMonthsFade)
{
    QList<CalEvent> events;
    for (const int day : {10, 25})
        events.append(minutes(QStringLiteral("Call"), at(2026, 3, day, 9), 30));
    events.append(minutes(QStringLiteral("Call"), at(2026, 4, 1, 9), 30));
    const PagePlan plan = drawMarch(almanacOf(events));
    struct Case {
        const char* day;
        QString label;
        Rgb color;
        double labelOpacity;
        double contentOpacity;
    };
    const Case cases[] = {
        {"2026-3-10", QStringLiteral("10"), Palette::day.quiet, 1, 0.6},
        {"2026-3-25", QStringLiteral("25"), Palette::day.ink, 1, 1},
        {"2026-4-1", QStringLiteral("Apr 1"), Palette::day.quiet, 0.45, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const PagePlan::Text* label = only(plan.textsNamed(QStringLiteral("day"), QString::fromUtf8(c.day)));
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(label->color, c.color);
        EXPECT_DOUBLE_EQ(label->opacity, c.labelOpacity);
        EXPECT_EQ(label->style.font().weight(), QFont::Normal);
        EXPECT_DOUBLE_EQ(only(plan.textsNamed(QStringLiteral("title"), QString::fromUtf8(c.day)))->opacity,
                         c.contentOpacity);
        EXPECT_DOUBLE_EQ(only(plan.textsNamed(QStringLiteral("time"), QString::fromUtf8(c.day)))->opacity,
                         c.contentOpacity);
    }
}

// Both moments fall on 18 March, so the marks stay in place and only the colors and the tint's
// strength change. The label makes way for the dot: the dot starts at 450 + 12 = 462 and is 5
// wide, and after a gap of 5 the number begins at 472.
TEST(MonthPlan, TodayHasTheTintTheDotAndTheAccent)
{
    struct Case {
        const char* name;
        Date now;
        Palette palette;
        double tint;
    };
    // The guard has to outlive the loop, because the night case gets the night palette under this
    // setting; the day case shows that the setting alone doesn't darken the page.
    Setting sunset(QStringLiteral("nightLook"), QStringLiteral("sunset"));
    const Case cases[] = {
        {"by day", wednesday, Palette::day, 0.05},
        {"by night", at(2026, 3, 18, 23, 30), Palette::night, 0.08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PagePlan plan = drawMarch(Almanac::empty(), 100, c.now);
        // The expected colors are worked out from the same moment that was drawn, so the test
        // holds whatever the sun times of that day are.
        const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(c.now), Sky::sunTimes(c.now));
        const QString today = QStringLiteral("2026-3-18");
        // Wednesday 18 March: row 2, column 3.
        const auto tint = plan.fillsNamed(QStringLiteral("today"), today);
        ASSERT_EQ(tint.size(), 1);
        // The cell is 450 to 600 by 228 to 328. The tint leaves out the first point on the left
        // and at the top, where the hairlines centred on 450.5 and 228.5 run.
        EXPECT_EQ(tint[0]->rect, QRectF(451, 229, 149, 99));
        EXPECT_EQ(tint[0]->color, phase.color());
        EXPECT_DOUBLE_EQ(tint[0]->opacity, c.tint);
        EXPECT_EQ(tint[0]->ground, c.palette.paper);
        const auto dot = plan.fillsNamed(QStringLiteral("dot"), today);
        ASSERT_EQ(dot.size(), 1);
        EXPECT_EQ(dot[0]->rect, QRectF(462, 244, 5, 5));
        EXPECT_EQ(dot[0]->color, phase.accent(c.palette));
        const PagePlan::Text* label = only(plan.textsNamed(QStringLiteral("day"), today));
        EXPECT_EQ(label->at, QPointF(472, 236));
        EXPECT_EQ(label->color, phase.accent(c.palette));
        EXPECT_EQ(label->style.font().weight(), QFont::DemiBold);
        EXPECT_EQ(plan.paper, c.palette.paper);
    }
}

// Over plain paper the tint knows its ground and can be mixed with it beforehand. Over a band
// there is no single color below, so the ground stays unset and painted() keeps the 0.05 as alpha,
// to be blended with whatever lies there.
TEST(MonthPlan, TodaysTintLiesOverItsBand)
{
    Itinerary trip = home();
    addTrip(trip, at(2026, 3, 17), at(2026, 3, 19), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    const PagePlan plan = drawMarch(almanacOf({}, trip));
    const auto tint = plan.fillsNamed(QStringLiteral("today"));
    ASSERT_EQ(tint.size(), 1);
    EXPECT_FALSE(tint[0]->ground.has_value());
    EXPECT_EQ(tint[0]->painted().alpha, 0.05);
}

TEST(MonthPlan, TextsFitTheirCells)
{
    const QString long_ = QStringLiteral("Quarterly planning with the whole design team");
    const PagePlan plan = drawMarch(almanacOf({minutes(long_, at(2026, 3, 19, 9), 60)}));
    const PagePlan::Text* title = only(plan.textsNamed(QStringLiteral("title"), QStringLiteral("2026-3-19")));
    EXPECT_TRUE(title->text.endsWith(QChar(0x2026)));
    // The cut can fall just after a word, and the space before the ellipsis then has to go too.
    EXPECT_FALSE(title->text.chopped(1).endsWith(QLatin1Char(' ')));
    // A title starts 48 points into the column and keeps 8 free at the right, which leaves 94 of
    // 150.
    EXPECT_LE(title->width, 150 - 56);

    // Columns 25 points wide leave 5 for a day's number: not even "1…" fits, so none is drawn.
    const PagePlan narrow = MonthPage::draw(march, Almanac::empty(), wednesday, QSizeF(175, 528));
    EXPECT_TRUE(narrow.textsNamed(QStringLiteral("day"), QStringLiteral("2026-3-25")).isEmpty());
}

// Days have to be stepped by the calendar, not by 24 hours: Berlin's clocks go forward on 29 March
// 2026, so 24 hours after that midnight it is already 01:00 on the 30th.
TEST(MonthPage, DaysOfAMonth)
{
    const QList<Date> days = MonthPage::days(at(2026, 2, 1));
    ASSERT_EQ(days.size(), 28);
    EXPECT_EQ(days.first(), at(2026, 2, 1));
    EXPECT_EQ(days.last(), at(2026, 2, 28));
    // Across the change to summer time every day still starts at midnight.
    EXPECT_EQ(MonthPage::days(at(2026, 3, 1)).at(29), at(2026, 3, 30));
}
