// What the pages answer to: clicks through QTest and the accessibility tree.
#include "almanac/month_page.h"
#include "almanac/year_page.h"

#include "page_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>

using namespace page_fixture;

namespace {

// A fixed moment, so that no expectation depends on the day the tests run.
const Date now = at(2026, 3, 18, 10);

// A shown page of 1240 by 760 that records what it opens.
template <typename Page>
struct Shown {
    Page page;
    QList<Date> opened;

    Shown()
    {
        // The callback holds `this`, so a Shown has to stay where it was built; the tests keep it
        // as a local variable.
        page.onOpen = [this](Date day) { opened.append(day); };
        page.resize(1240, 760);
        page.show();
    }
};

// One day with two events and a separate trip of two days, so that the spoken texts can be checked
// with news alone and with a place alone.
Almanac marchNews()
{
    Itinerary trip = home();
    addTrip(trip, at(2026, 3, 5), at(2026, 3, 6), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    return almanacOf(busyDay(2026, 3, 1, 2), trip);
}

} // namespace

// The point is the middle of a cell, so cutting it to whole pixels can't move it to a neighbour.
// The double click has to add exactly one date, although it contains presses of its own.
TEST(MonthPageInput, OnlyADoubleClickOpensADay)
{
    Shown<MonthPage> shown;
    shown.page.setPage(at(2026, 3, 1), Almanac::empty(), now);
    const MonthPage::Layout layout = shown.page.layout();
    // Thursday 12 March: row 1, column 4.
    const QPoint cell(int(4.5 * layout.cellW), int(MonthPage::strip + 1.5 * layout.cellH));
    QTest::mouseClick(&shown.page, Qt::LeftButton, {}, cell);
    EXPECT_TRUE(shown.opened.isEmpty());
    QTest::mouseDClick(&shown.page, Qt::LeftButton, {}, cell);
    EXPECT_EQ(shown.opened, QList<Date>{at(2026, 3, 12)});
    QTest::mouseDClick(&shown.page, Qt::LeftButton, {}, QPoint(cell.x(), 10)); // the weekday strip
    EXPECT_EQ(shown.opened.size(), 1);
}

TEST(YearPageInput, AClickOpensADayADragDoesNot)
{
    Shown<YearPage> shown;
    shown.page.setPage(2026, Almanac::empty(), now);
    // The cell is asked for by month, row and column: March begins on a Sunday, so row 1, column 4
    // is 7 + 4 = 11 days after the 1st.
    const QPoint day = shown.page.layout().cell(3, 1, 4).center().toPoint(); // Thursday 12 March
    QTest::mouseClick(&shown.page, Qt::LeftButton, {}, day);
    EXPECT_EQ(shown.opened, QList<Date>{at(2026, 3, 12)});

    // Two pixels beyond the drag distance. No move is sent between press and release, so the page
    // has to judge by how far apart the two are.
    const QPoint away = day + QPoint(QApplication::startDragDistance() + 2, 0);
    QTest::mousePress(&shown.page, Qt::LeftButton, {}, day);
    QTest::mouseRelease(&shown.page, Qt::LeftButton, {}, away);
    EXPECT_EQ(shown.opened.size(), 1);

    QTest::mouseClick(&shown.page, Qt::LeftButton, {}, QPoint(5, 5)); // the margin
    // The right button is tried on a day that opened before, so only the button can be the reason
    // that nothing happens.
    QTest::mouseClick(&shown.page, Qt::RightButton, {}, day);
    EXPECT_EQ(shown.opened.size(), 1);
}

// The children are the month's own days, without the leading and trailing ones of the grid: child
// i is day i + 1. Parent and index have to agree in both directions, since a screen reader walks
// the tree through them.
TEST(MonthPageInput, AccessibleDaysOfTheMonth)
{
    Shown<MonthPage> shown;
    const Almanac almanac = marchNews();
    shown.page.setPage(at(2026, 3, 1), almanac, now);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&shown.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("March 2026"));
    ASSERT_EQ(page->childCount(), 31);
    EXPECT_EQ(page->child(31), nullptr);
    // The first day, a day of the trip and the last day.
    for (const int i : {0, 4, 30}) {
        SCOPED_TRACE(i);
        QAccessibleInterface* day = page->child(i);
        ASSERT_NE(day, nullptr);
        const Date date = at(2026, 3, 1 + i);
        EXPECT_EQ(day->text(QAccessible::Name), almanac.spoken(date));
        EXPECT_EQ(day->parent(), page);
        EXPECT_EQ(page->indexOfChild(day), i);
        ASSERT_NE(day->actionInterface(), nullptr);
        EXPECT_EQ(day->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // One press action opens the day, though the mouse needs a double click.
        day->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(shown.opened.last(), date);
    }
    // The space before AM is the narrow no-break one, U+202F; an ordinary space would fail the
    // comparison.
    EXPECT_EQ(page->child(0)->text(QAccessible::Name),
              QStringLiteral("Sunday, March 1: Meeting 1 at 8:00\u202fAM, Meeting 2 at 9:00\u202fAM"));
    EXPECT_EQ(page->child(4)->text(QAccessible::Name), QStringLiteral("Thursday, March 5: in Tokyo"));

    // A shorter month has fewer children, and the page's elements follow its values.
    shown.page.setPage(at(2026, 2, 1), almanac, now);
    // The interface fetched before setPage() is asked again on purpose: its name and children must
    // be read from the page at each call, not kept from March.
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("February 2026"));
    EXPECT_EQ(page->childCount(), 28);
}

// A month's press action opens its first day. The trip's two days name Tokyo once, and a month
// without events still says its zero but mentions no place.
TEST(YearPageInput, AccessibleMonthsOfTheYear)
{
    Shown<YearPage> shown;
    shown.page.setPage(2026, marchNews(), now);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&shown.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("2026"));
    ASSERT_EQ(page->childCount(), 12);
    QAccessibleInterface* march = page->child(2);
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->text(QAccessible::Name), QStringLiteral("March: 2 events besides routine, in Tokyo"));
    march->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shown.opened, QList<Date>{at(2026, 3, 1)});
    EXPECT_EQ(page->child(11)->text(QAccessible::Name), QStringLiteral("December: 0 events besides routine"));

    // Years are written without grouping.
    shown.page.setPage(12026, Almanac::empty(), now);
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("12026"));
}
