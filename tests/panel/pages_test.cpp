/*
 * Checks the day pages of the panel over a store filled from calendar files, with page numbers
 * counting days from today: 1 is tomorrow and -1 yesterday. Events are put first, then ready()
 * gives the store, and each page is built from that store together with a pager model. The tests
 * follow the page's height from its rows, through the limit at which it starts to scroll, to the
 * callback that reports a change. The last two look at what is really drawn, first as texts and
 * then as pixels on the screen.
 */
#include "../store/edit_fixture.h"

#include "panel/day_page.h"
#include "panel/day_row.h"
#include "panel/panel_card.h"
#include "panel/page_arrow.h"
#include "panel/pager_model.h"
#include "panel/panel_footer.h"
#include "panel/panel_header.h"
#include "panel/panel_page.h"
#include "support/artifacts.h"
#include "support/drawn_texts.h"
#include "ui/floating_panel.h"
#include "ui/plain_button.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTest>

namespace {

class Pages : public EditFixture {
protected:
    // Names and UIDs depend only on the day and the index, so a second call for the same day
    // writes the earlier events again and adds only the new ones. Starts run hourly from 8:00 to
    // 19:00, half an hour each, and wrap to 8:00 from the thirteenth event on.
    void putEvents(int day, int count)
    {
        for (int i = 0; i < count; ++i)
            put(QStringLiteral("e%1-%2.ics").arg(day).arg(i).toLatin1(),
                "UID:e" + QByteArray::number(day) + "-" + QByteArray::number(i) + "\nSUMMARY:Meeting "
                    + QByteArray::number(i) + "\nDTSTART;TZID=Europe/Berlin:" + stamp(day, 8 + i % 12)
                    + "\nDTEND;TZID=Europe/Berlin:" + stamp(day, 8 + i % 12, 30) + "\n");
    }
};

TEST_F(Pages, DayPagesAreAsHighAsTheirRowsUpToTheHighest)
{
    putEvents(11, 3);
    putEvents(12, 12);
    Store& s = ready();
    PagerModel model;
    struct Case {
        const char* name;
        int page;
        qreal height;
        QString word;
    };
    // A page takes 44 for each row plus 132: three events give 3 * 44 + 132 = 264. Twelve would
    // need 660 and are held at the highest, 620. An empty day has 164, more than the bare 132.
    for (const Case& c : QList<Case>{{"three events tomorrow", 1, 264, "Tomorrow"},
                                     {"twelve events", 2, 620, "In 2 days"},
                                     {"nothing", 3, 164, "In 3 days"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PanelPage::pageHeight(s, c.page), c.height);
        PanelPage page(s, travel, c.page, model, {}, [](qreal) {});
        EXPECT_EQ(page.content()->height(), c.height);
        page.resize(page.content()->size());
        page.show();
        EXPECT_EQ(page.findChild<PanelHeader*>()->weekday().isEmpty(), false);
        EXPECT_NE(page.findChild<PanelFooter*>()->today(), nullptr);
        keepPicture(page, QStringLiteral("panel"), QStringLiteral("day-page-%1").arg(c.page));
    }
}

TEST_F(Pages, RelativeWords)
{
    const DayCalendar cal = DayCalendar::current();
    const Date now = at(10, 9);
    struct Case {
        int days;
        QString word;
    };
    for (const Case& c : QList<Case>{{1, "Tomorrow"}, {-1, "Yesterday"}, {-3, "3 days ago"}, {2, "In 2 days"}, {0, "In 0 days"}}) {
        SCOPED_TRACE(c.days);
        // The added hour makes the moments fall at 10:00 against a now of 9:00. Yesterday is then
        // only 23 hours back and must still read "Yesterday", so days are counted by the calendar
        // and not as full 24 hours.
        EXPECT_EQ(DayPage::relative(cal.addingDays(now, c.days) + 3600, now, cal), c.word);
    }
}

TEST_F(Pages, YesterdayIsDoneAndCannotGoFurtherBack)
{
    putEvents(9, 2);
    Store& s = ready();
    PagerModel model;
    PanelPage page(s, travel, -1, model, {}, [](qreal) {});
    page.show();
    auto* header = page.findChild<PanelHeader*>();
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->previous()->isEnabled());
    const QList<DayRow*> rows = page.findChildren<DayRow*>();
    ASSERT_EQ(rows.size(), 2);
    for (const DayRow* row : rows)
        EXPECT_EQ(row->actionButton(), nullptr);
}

TEST_F(Pages, OnlyTheCurrentPageReportsAHeightChange)
{
    putEvents(11, 1);
    Store& s = ready();
    PagerModel model;
    QList<qreal> current;
    QList<qreal> neighbour;
    PanelPage tomorrow(s, travel, 1, model, {}, [&](qreal h) { current.append(h); });
    // From here on the first page is the one its model points at. The second page shows the same
    // day but hangs on a model that has not been turned to it, so only the first may report.
    model.setPage(1);
    PagerModel elsewhere;
    PanelPage beside(s, travel, 1, elsewhere, {}, [&](qreal h) { neighbour.append(h); });
    EXPECT_TRUE(current.isEmpty()) << "not when first shown";
    // Adds one event to the one already there, two in all, which gives the 2 * 44 + 132 = 220
    // expected below.
    putEvents(11, 2);
    pass();
    ASSERT_TRUE(QTest::qWaitFor([&] { return current.size() == 1; }));
    EXPECT_EQ(current.first(), 2 * 44 + 132);
    EXPECT_TRUE(neighbour.isEmpty()) << "a page that is not the pager's own stays silent";
}

// A page as high as its rows shows them all without a scroll bar from its first frame on; only
// a page at the highest scrolls.
TEST_F(Pages, OnlyACappedDayPageScrolls)
{
    putEvents(11, 3);
    putEvents(12, 12);
    Store& s = ready();
    PagerModel model;
    for (const auto& [page, scrolls] : {std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(page);
        PanelPage view(s, travel, page, model, {}, [](qreal) {});
        view.resize(view.content()->size());
        view.show();
        const QScrollArea* area = view.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        // Asked before and after the events are processed, so a bar that is there only until the
        // layout settles is caught too.
        EXPECT_EQ(area->verticalScrollBar()->isVisibleTo(area), scrolls);
        QCoreApplication::processEvents();
        EXPECT_EQ(area->verticalScrollBar()->isVisibleTo(area), scrolls);
    }
}

TEST_F(Pages, ARowsActionShowsWholeAndItsTitleGivesWay)
{
    // Starts at 7:00, an hour before the first of the meetings below, so in order of start its row
    // leads the list. The backslash before the comma is how iCalendar escapes a comma inside a
    // text.
    put("dinner.ics", "UID:dinner\nSUMMARY:Dinner with the Hendersons at the new place downtown by the river\n"
                      "LOCATION:Friedrichstrasse 123\\, 10117 Berlin\nDTSTART;TZID=Europe/Berlin:"
                          + stamp(11, 7) + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 8) + "\n");
    putEvents(11, 12); // enough to scroll
    Store& s = ready();
    PagerModel model;
    PanelPage page(s, travel, 1, model, {}, [](qreal) {});
    page.resize(page.content()->size());
    page.show();
    const DrawnTexts drawn(page);
    // Searching for the first letters finds the label even if it were cut, so the comparison below
    // would show the shortened text.
    const auto action = drawn.containing(QStringLiteral("Dire"));
    ASSERT_EQ(action.size(), 1u);
    EXPECT_EQ(action.front().text, QStringLiteral("Directions"));
    EXPECT_TRUE(action.front().fits());
    const auto title = drawn.containing(QStringLiteral("Dinner with"));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_TRUE(title.front().cut());
    EXPECT_LT(title.front().box.right(), action.front().box.left());
    keepPicture(page, QStringLiteral("panel"), QStringLiteral("day-page-directions"));
}

// The live panel holds a day page on its card, in a window that is clear around the card. A row
// that paints again alone, as one under the pointer does, must still lie on the card's paper.
TEST_F(Pages, ADayPagesRowsLieOnThePapersColourWhenOneRepaintsAlone)
{
    putEvents(11, 3);
    Store& s = ready();
    PagerModel model;
    const int height = int(PanelPage::pageHeight(s, 1));
    // Declared after the store and the model and so destroyed before them, together with the card
    // and the page it owns.
    FloatingPanel window(QSizeF(360, height), false);
    auto* card = new PanelCard(&window);
    card->setColors(Qt::white, QColor(0, 0, 0, 26));
    card->setGeometry(window.rect());
    auto* page = new PanelPage(s, travel, 1, model, {}, [](qreal) {}, card);
    page->resize(360, height);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QList<DayRow*> rows = page->findChildren<DayRow*>();
    ASSERT_EQ(rows.size(), 3);
    // Paints this one row at once without asking the card below it for a repaint, the case that
    // would show a missing background.
    rows[1]->repaint();
    QCoreApplication::processEvents();
    // Taken from the screen and not by rendering the widget, so the result is what the window
    // really shows after the single repaint.
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    const qreal scale = shot.devicePixelRatio();
    const QRect row(rows[1]->mapTo(&window, QPoint()), rows[1]->size());
    // Right of the title and left of the row's edge nothing is drawn but the paper.
    const QPoint blank((row.right() - 4) * scale, (row.top() + 2) * scale);
    EXPECT_EQ(shot.pixelColor(blank).rgba(), QColor(Qt::white).rgba());
}

} // namespace
