/*
 * Checks how a floating panel is set up and where it goes: the flags that keep it from taking the
 * focus, the choice of the screen under the pointer, and the origin from which it hangs at the top
 * of a screen. The placement functions are static and take screens as plain values, so made-up
 * screens stand in for real ones.
 */
#include "ui/floating_panel.h"

#include <gtest/gtest.h>

namespace {

// The available area is the frame less menuBar pixels at its top. A housingHeight of 0 means a
// screen without a housing.
ScreenInfo screen(QRectF frame, qreal menuBar, qreal housingHeight = 0)
{
    ScreenInfo info { frame, frame.adjusted(0, menuBar, 0, 0), housingHeight, std::nullopt };
    // The housing is 180 wide and centred at the top edge: on a frame 1512 wide it runs from 666
    // to 846.
    if (housingHeight > 0)
        info.housing = QRectF(frame.center().x() - 90, frame.top(), 180, housingHeight);
    return info;
}

TEST(FloatingPanel, IsMadeAsTheShellsPanelsNeedIt)
{
    FloatingPanel panel(QSizeF(360, 300), false);
    EXPECT_EQ(panel.size(), QSize(360, 300));
    EXPECT_EQ(panel.pos(), QPoint(0, 0));
    EXPECT_FALSE(panel.canBecomeKey());
    EXPECT_EQ(panel.level(), 26);
    EXPECT_TRUE(panel.hasShadow());
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_AlwaysShowToolTips)) << "it is never the active window";

    FloatingPanel command(QSizeF(660, 380), true);
    EXPECT_TRUE(command.canBecomeKey());
    EXPECT_FALSE(command.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST(FloatingPanel, TheScreenUnderThePointerIsTheFirstThatHoldsItElseTheMainOne)
{
    const ScreenInfo left = screen(QRectF(0, 0, 1920, 1080), 32);
    const ScreenInfo right = screen(QRectF(1920, 0, 1280, 1024), 0);
    EXPECT_EQ(FloatingPanel::screenUnder(QPointF(100, 100), { left, right }, right), left);
    // The edge between them belongs to the screen to its right.
    EXPECT_EQ(FloatingPanel::screenUnder(QPointF(1920, 10), { left, right }, left), right);
    // No screen holds x = 5000, so the fallback is returned as it is, even when it is empty.
    EXPECT_EQ(FloatingPanel::screenUnder(QPointF(5000, 10), { left, right }, left), left);
    EXPECT_EQ(FloatingPanel::screenUnder(QPointF(5000, 10), { left, right }, std::nullopt), std::nullopt);
}

TEST(FloatingPanel, HangsCentredFromTheAvailableTopOrFromTheHousing)
{
    // Without a housing the panel hangs under the top panel; x rounds halves away from zero.
    EXPECT_EQ(FloatingPanel::hangingOrigin(screen(QRectF(0, 0, 1920, 1080), 32), QSizeF(194, 90)), QPointF(863, 32));
    // (1921 − 194) / 2 = 863.5 becomes 864.
    EXPECT_EQ(FloatingPanel::hangingOrigin(screen(QRectF(0, 0, 1921, 1080), 32), QSizeF(194, 90)), QPointF(864, 32));
    // −1921 + (1920 − 193) / 2 = −1057.5 becomes −1058, where rounding halves up would give −1057.
    EXPECT_EQ(FloatingPanel::hangingOrigin(screen(QRectF(-1921, 0, 1920, 1080), 0), QSizeF(193, 90)), QPointF(-1058, 0));
    // With a housing it hangs from the frame's top edge, over the housing.
    EXPECT_EQ(FloatingPanel::hangingOrigin(screen(QRectF(0, 0, 1512, 982), 37, 32), QSizeF(398, 120)), QPointF(557, 0));

    FloatingPanel island(QSizeF(200, 100), false);
    // x = 1920 + (1280 − 200) / 2 = 2460: the screen's own offset counts.
    island.hangFromTop(screen(QRectF(1920, 0, 1280, 1024), 28));
    EXPECT_EQ(island.pos(), QPoint(2460, 28));
}

TEST(FloatingPanel, KeepsWhetherItLetsClicksThrough)
{
    FloatingPanel island(QSizeF(200, 100), false);
    EXPECT_FALSE(island.ignoresMouseEvents());
    island.setIgnoresMouseEvents(true);
    EXPECT_TRUE(island.ignoresMouseEvents());
}

} // namespace
