#include "devmodes/pictures/menu_bar_strip.h"

#include <gtest/gtest.h>

namespace {

const QColor pillOrange(236, 150, 0);

// Whether a row of the strip shows a pill along its middle: more of the pill's colour than the
// logo's morning stripe holds.
bool showsPill(const QImage& strip, int row)
{
    const int y = 2 * (24 + row * 36 + 13);
    int orange = 0;
    for (int x = 0; x < strip.width(); ++x)
        orange += strip.pixelColor(x, y) == pillOrange;
    return orange > 100;
}

TEST(MenuBarStrip, SixRowsWithThePillOnlyWhileTheCallStarts)
{
    const Picture strip = Snapshots::menuBarStrip();
    EXPECT_EQ(strip.size, QSizeF(636, 254));
    const QImage picture = strip.render();
    EXPECT_EQ(picture.size(), QSize(1272, 508));
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(showsPill(picture, row), row == 2);
    }
    // Each mock is 440 points wide on its light grey, flush with the strip's right margin.
    const int y = 2 * (24 + 5);
    EXPECT_EQ(picture.pixelColor(2 * (24 + 130 + 18) + 2, y), QColor(246, 246, 246));
    EXPECT_EQ(picture.pixelColor(2 * (24 + 130 + 18) - 2, y), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(2 * (636 - 24) - 2, y), QColor(246, 246, 246));
    EXPECT_EQ(picture.pixelColor(2 * (636 - 24) + 2, y), QColor(Qt::white));
}

TEST(MenuBarStrip, DrawsTheSameTwice)
{
    EXPECT_EQ(Snapshots::menuBarStrip().render(), Snapshots::menuBarStrip().render());
}

} // namespace
