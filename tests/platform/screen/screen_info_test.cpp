/*
 * Compares the screen description with what Qt reports, first untouched and then with a housing
 * injected through static state that later readings share.
 */
#include "platform/screen/screen_info.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace {

TEST(ScreenInfo, RealScreensHaveNoHousing)
{
    const auto main = ScreenInfo::main();
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->frame, QRectF(QGuiApplication::primaryScreen()->geometry()));
    EXPECT_EQ(main->topInset, 0);
    EXPECT_FALSE(main->housing);
    EXPECT_FALSE(main->leftArea());
    EXPECT_EQ(ScreenInfo::all().size(), QGuiApplication::screens().size());
}

TEST(ScreenInfo, AnInjectedHousingSitsCentredAtTheTopWithAnAreaEachSide)
{
    ScreenInfo::setHousing(QSizeF(180, 32));
    const auto main = ScreenInfo::main();
    // Cleared before the first assertion that can leave the test, so a failure cannot leak the
    // housing into later tests; `main` keeps the values it was read with.
    ScreenInfo::setHousing(std::nullopt);
    ASSERT_TRUE(main.has_value());
    const QRectF frame = main->frame;
    EXPECT_EQ(main->topInset, 32);
    // Half of 180 is 90, so the housing starts 90 left of the frame's centre.
    EXPECT_EQ(*main->housing, QRectF(frame.center().x() - 90, frame.top(), 180, 32));
    EXPECT_EQ(main->leftArea()->right(), main->housing->left());
    EXPECT_EQ(main->rightArea()->left(), main->housing->right());
    EXPECT_EQ(main->rightArea()->left() - main->leftArea()->right(), 180);
    EXPECT_EQ(main->rightArea()->right(), frame.right());
    EXPECT_FALSE(ScreenInfo::main()->housing);
}

} // namespace
