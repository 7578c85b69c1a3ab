/*
 * Checks how the pointer moves the island aside and when the panel lets clicks through.
 * IslandWatcher compares the pointer with the frames stored in IslandAside, then sets that aside's
 * state and the panel's click handling. The tests store the frames by hand and replace the pointer
 * source, so no view or real mouse is needed.
 */
#include "ui/floating_panel.h"
#include "shell/island/island_aside.h"
#include "shell/island/island_watcher.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// An island 194 × 90 in a panel of the same size, its strip across the top, the remove button
// at the strip's right end and the Join button beside it.
void measure(IslandAside& aside)
{
    // Filling in the frames announces nothing; a test that wants the watcher to react calls
    // measured() afterwards.
    aside.islandSize = QSizeF(194, 90);
    aside.strip = QRectF(0, 0, 194, 32);
    aside.remove = QRectF(165, 4, 24, 24);
    aside.act = QRectF(110, 6, 51, 20);
}

TEST(IslandWatcher, CountsThePointerNearTheIslandAsOverIt)
{
    IslandAside aside;
    measure(aside);
    const QSizeF panel(194, 90);
    using Hover = IslandWatcher::Hover;
    // At rest: 3 points outside still counts, 5 does not.
    EXPECT_EQ(IslandWatcher::hover(QPointF(-3, 40), panel, aside), (Hover { true, false, false }));
    EXPECT_EQ(IslandWatcher::hover(QPointF(-5, 40), panel, aside), Hover {});
    EXPECT_EQ(IslandWatcher::hover(QPointF(100, 93), panel, aside), (Hover { true, false, false }));

    // The wider margin once aside keeps a pointer hovering near the edge from sending the island
    // back and forth.
    aside.set(true, false);
    // Aside: 27 points outside the island or its strip still counts.
    EXPECT_TRUE(IslandWatcher::hover(QPointF(-27, 40), panel, aside).over);
    EXPECT_FALSE(IslandWatcher::hover(QPointF(-29, 40), panel, aside).over);
    EXPECT_TRUE(IslandWatcher::hover(QPointF(100, 117), panel, aside).over);

    // Buttons count 2 points around their frames.
    EXPECT_EQ(IslandWatcher::hover(QPointF(190, 16), panel, aside), (Hover { true, true, false }));
    EXPECT_EQ(IslandWatcher::hover(QPointF(108, 16), panel, aside), (Hover { true, false, true }));
    EXPECT_FALSE(IslandWatcher::hover(QPointF(106, 16), panel, aside).overAction);

    // Before the view has measured, the panel's size stands in for the island's.
    IslandAside fresh;
    EXPECT_TRUE(IslandWatcher::hover(QPointF(2, 2), QSizeF(50, 50), fresh).over);
    // A button that has not been measured has no frame to be over, though the pointer is inside
    // the panel.
    EXPECT_FALSE(IslandWatcher::hover(QPointF(2, 2), QSizeF(50, 50), fresh).overRemove);
}

TEST(IslandWatcher, StepsAsideAndLetsClicksThroughExceptOnTheButtons)
{
    FloatingPanel panel(QSizeF(194, 90), false);
    panel.move(800, 30);
    panel.show();
    IslandAside aside;
    measure(aside);
    IslandWatcher watcher(&panel, &aside);
    QPoint at(500, 500);
    watcher.pointer = [&] { return at; };

    watcher.follow(false);
    EXPECT_FALSE(aside.isAside());
    // Clicks pass through even while the pointer is far away; the panel takes them only once a
    // button is reached.
    EXPECT_TRUE(panel.ignoresMouseEvents());

    // The pointer is in screen coordinates: the panel's corner (800, 30) plus (190, 16), which is
    // 1 point past the remove button's right edge at 189 and within its margin.
    at = QPoint(800 + 190, 30 + 16);
    watcher.follow(false);
    EXPECT_TRUE(aside.isAside());
    EXPECT_EQ(aside.progress(), 1);
    EXPECT_TRUE(aside.overRemove());
    EXPECT_FALSE(panel.ignoresMouseEvents());

    at = QPoint(800 + 50, 30 + 16);
    watcher.follow(false);
    EXPECT_TRUE(aside.isAside());
    EXPECT_FALSE(aside.overRemove());
    EXPECT_TRUE(panel.ignoresMouseEvents());
}

TEST(IslandWatcher, TheFirstMeasurementPlacesLaterOnesFollow)
{
    FloatingPanel panel(QSizeF(194, 90), false);
    panel.show();
    IslandAside aside;
    IslandWatcher watcher(&panel, &aside);
    QPoint at(10, 10);
    watcher.pointer = [&] { return at; };
    watcher.start();
    measure(aside);
    aside.measured();
    EXPECT_TRUE(watcher.placed());
    EXPECT_FALSE(aside.isAside());
    // The pointer has not moved, but the first measurement only places the panel; stepping aside
    // comes with the second.
    aside.measured();
    EXPECT_TRUE(aside.isAside());
    watcher.stop();
    // stop() empties the callback, so a later measurement cannot reach the watcher through it.
    EXPECT_FALSE(aside.onMeasure);
}

TEST(IslandAside, SpringsOrFadesToItsTargetAndAnnouncesHoverChangesOnly)
{
    IslandAside aside;
    aside.set(true, true);
    // isAside() reports the target at once, while progress() may still be on its way to 1.
    EXPECT_TRUE(aside.isAside());
    EXPECT_TRUE(QTest::qWaitFor([&] { return aside.progress() == 1; }, 2000));

    IslandAside reduced(true);
    QSignalSpy steps(&reduced, &IslandAside::progressChanged);
    reduced.set(true, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reduced.progress() == 1; }, 2000));
    for (const QList<QVariant>& step : steps)
        EXPECT_LE(step[0].toReal(), 1.0) << "a fade never overshoots";

    QSignalSpy over(&aside, &IslandAside::overChanged);
    aside.setOver(true, false);
    aside.setOver(true, false);
    EXPECT_EQ(over.count(), 1);

    aside.pose(0.4, false, true);
    EXPECT_EQ(aside.progress(), 0.4);
    EXPECT_TRUE(aside.isAside());
    EXPECT_TRUE(aside.overAction());
    aside.pose(0, false, false);
    EXPECT_FALSE(aside.isAside());
}

} // namespace
