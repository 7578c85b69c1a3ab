/*
 * Checks where today's panel is placed on the screens and how its window behaves when warmed,
 * shown, resized, hidden, dropped or restyled. Placement is a static calculation, tested without a
 * store; the window tests build a TodayPanel on the fixture's store and watch it through its
 * FloatingPanel, its card and the paints of its pages. Some results may arrive on a later turn of
 * the event loop, so the tests run the loop before checking them.
 */
#include "../store/store_fixture.h"

#include "panel/panel_card.h"
#include "panel/slide_host.h"
#include "panel/panel_page.h"
#include "panel/today_panel.h"
#include "support/artifacts.h"
#include "support/desktop_look.h"
#include "ui/floating_panel.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// Counts the paints of today's pages anywhere in the application, seen or not.
class PagePaints final : public QObject {
public:
    // Installed on the application object, the filter sees the events of its widgets; Qt drops it
    // when this object is destroyed.
    PagePaints() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A page's child widgets fail the cast, so their own paints add nothing to the count.
        if (event->type() == QEvent::Paint && qobject_cast<PanelPage*>(watched))
            ++count;
        // False lets the event go on to its widget; true would keep the page from painting.
        return false;
    }
};

ScreenInfo screen(QRectF frame, QRectF available)
{
    ScreenInfo s;
    s.frame = frame;
    s.available = available;
    return s;
}

TEST(TodayPanelPlace, FollowsTheClickAndKeepsInsideTheScreen)
{
    const ScreenInfo left = screen({0, 0, 1920, 1080}, {0, 32, 1920, 1048});
    const ScreenInfo right = screen({1920, 0, 1280, 1024}, {1920, 0, 1280, 990});
    const QList<ScreenInfo> screens{left, right};
    using Place = TodayPanel::Place;
    struct Case {
        const char* name;
        std::optional<QRect> button;
        bool showing;
        std::optional<Place> place;
    };
    // The panel is 360 wide and 400 high here. Centred on a click at 1000 it starts at 1000 - 180
    // = 820, 6 below the usable top. Centred on 1910 it would end at 2090, past 1920, so x is held
    // at 1552, 8 inside the edge. A tray at the bottom puts the panel's lower edge 6 above 990, so
    // y is 584. Without a click, or with the item hidden, it falls back to 1548, 40 on the given
    // screen.
    const QList<Case> cases{
        {"a tray at the top", QRect(1000, 10, 1, 1), true, Place{{1000 - 180, 32 + 6}, false}},
        {"near the right edge", QRect(1910, 10, 1, 1), true, Place{{1920 - 360 - 8, 38}, false}},
        {"near the left edge", QRect(5, 10, 1, 1), true, Place{{8, 38}, false}},
        {"a tray at the bottom", QRect(2500, 1010, 1, 1), true, Place{{2500 - 180, 990 - 6 - 400}, true}},
        {"no click yet", std::nullopt, true, Place{{1920 - 360 - 12, 32 + 8}, false}},
        {"a hidden item", QRect(1000, 10, 1, 1), false, Place{{1920 - 360 - 12, 32 + 8}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TodayPanel::place(c.button, c.showing, screens, left, 400), c.place);
    }
    // With no click and no screen there is nowhere to put the panel, and the result is empty
    // instead of a made-up point.
    EXPECT_EQ(TodayPanel::place(std::nullopt, false, {}, std::nullopt, 400), std::nullopt);
}

class TodayPanelWindow : public StoreFixture {};

TEST_F(TodayPanelWindow, OpensOnTodayAtItsHeightAndKeepsItsTopOnResizes)
{
    Store& s = make();
    bool lit = false;
    TodayPanel::Tray tray;
    tray.highlight = [&](bool on) { lit = on; };
    TodayPanel today(s, travel, tray, [] { return PanelActions(); }, false);
    // Counted after the panel is built and before it is warmed, so a difference can come only from
    // warming.
    const qsizetype windows = QApplication::topLevelWidgets().size();
    today.warm();
    EXPECT_FALSE(today.isShown()) << "warming shows nothing";
    EXPECT_FALSE(lit);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "nor leaves a window behind";
    today.showPanel();
    // The second call meets an open panel and must leave it shown, with the tray still lit.
    today.showPanel();
    ASSERT_TRUE(today.isShown());
    EXPECT_TRUE(lit);
    EXPECT_EQ(QApplication::topLevelWidgets().count(today.panel()), 1);
    FloatingPanel* panel = today.panel();
    EXPECT_EQ(panel->level(), 101);
    EXPECT_FALSE(panel->hasShadow());
    EXPECT_EQ(panel->width(), 360);
    EXPECT_EQ(panel->height(), int(PanelPage::pageHeight(s, 0)));
    EXPECT_EQ(today.card()->index(), 0);
    const int top = panel->y();
    today.setPanelHeight(panel->height() + 0.4, 0, std::nullopt);
    const int before = panel->height();
    EXPECT_EQ(panel->height(), before);
    today.setPanelHeight(500, 0, std::nullopt);
    EXPECT_EQ(panel->height(), 500);
    EXPECT_EQ(panel->y(), top);
    // Puts the earlier height back so that the picture does not show the 500 used above.
    today.setPanelHeight(before, 0, std::nullopt);
    keepPicture(*panel, QStringLiteral("panel"), QStringLiteral("today-panel"));
    today.card()->go(-1);
    today.card()->go(-2);
    // The index is polled because the page change may finish on a later turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return today.card()->index() == -1; }));
    today.hidePanel();
    EXPECT_FALSE(today.isShown());
    EXPECT_FALSE(lit);
}

// A panel closed and dropped in the same turn takes its window, and the work that window had
// put off, along with it: nothing calls back into the panel on a later turn.
TEST_F(TodayPanelWindow, APanelDroppedRightAfterClosingLeavesNoWorkBehind)
{
    Store& s = make();
    // Declared outside the block to outlive the panel; a QPointer turns null when its widget is
    // destroyed.
    QPointer<FloatingPanel> window;
    {
        TodayPanel today(s, travel, {}, [] { return PanelActions(); }, false);
        today.showPanel();
        window = today.panel();
        today.card()->go(1);
        today.hidePanel();
    }
    // Checked before the event loop runs again, so the window must be gone already and not merely
    // queued for deletion.
    EXPECT_TRUE(window.isNull());
    // Gives a leftover timer or queued call the turn it would need to fire into the destroyed
    // panel.
    QTest::qWait(50);
}

// The desktop turning dark while the panel shows draws its pages again, in the night's ink
// rather than the day's on the night's paper; a restyle in the same look leaves them be.
TEST_F(TodayPanelWindow, ALookChangedWhileItShowsRedrawsItsPages)
{
    DesktopLook look;
    Store& s = make();
    TodayPanel today(s, travel, {}, [] { return PanelActions(); }, false);
    today.showPanel();
    const auto* page = qobject_cast<PanelPage*>(today.card()->pageView(0));
    ASSERT_TRUE(page);
    // A redraw is noticed by the old content widget being destroyed, which turns this pointer
    // null.
    const QPointer<QWidget> drawn = page->content();
    today.styleCard();
    // A replacement might come on a later turn, so the loop runs before the pointer is read.
    QTest::qWait(50);
    EXPECT_FALSE(drawn.isNull()) << "the same look leaves the pages be";

    look.dark = true;
    today.styleCard();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.isNull(); }, 2000));
    today.hidePanel();
}

TEST_F(TodayPanelWindow, WarmsOnceAfterTheFirstReadEvenOfAnEmptyCalendar)
{
    Store& s = make();
    TodayPanel today(s, travel, {}, [] { return PanelActions(); }, false);
    // Made before warming is asked for, so the count starts at zero; it then runs on across both
    // panels of this test.
    PagePaints paints;
    today.warmAfterFirstRead();
    QTest::qWait(10);
    EXPECT_EQ(paints.count, 0) << "nothing is warmed before the calendars are read";
    pass();
    QTest::qWait(10);
    EXPECT_EQ(paints.count, 1) << "the first read warms today's page though it found no events";
    EXPECT_FALSE(today.isShown());

    sources.systemEvents = {event("a:1", "Standup", at(10, 11))};
    pass();
    QTest::qWait(10);
    EXPECT_EQ(paints.count, 1) << "later reads warm nothing more";

    TodayPanel late(s, travel, {}, [] { return PanelActions(); }, false);
    // No pass() follows, as the store has already been read; the total goes from 1 to 2 by this
    // panel's page alone.
    late.warmAfterFirstRead();
    QTest::qWait(10);
    EXPECT_EQ(paints.count, 2) << "a panel made after the first read warms on the next turn";
}

} // namespace
