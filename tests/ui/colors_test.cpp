/*
 * Reads single pixels of a calendar swatch and the channels of a converted colour. The swatch is
 * 12 points wide at a ratio of 2, so its one-point inset covers pixels 0 and 1, and the fill
 * starts at pixel 2.
 */
#include "ui/colors.h"

#include <gtest/gtest.h>

TEST(Colors, SwatchFillsAnInsetRoundedSquareInTheDayColour)
{
    const QImage image = swatch(CalendarShape::square);
    EXPECT_EQ(image.size(), QSize(24, 24));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    const QRgb day = qColor(CalendarShape::square, false).rgba();
    EXPECT_EQ(image.pixel(12, 12), day);
    EXPECT_EQ(image.pixelColor(1, 12).alpha(), 0);  // the one-point inset
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);   // a rounded corner
    EXPECT_EQ(image.pixel(2, 12), day);
}

TEST(Colors, QColorKeepsChannelsAndAlpha)
{
    const QColor color = qColor(Rgb::bytes(138, 63, 12, 0.5));
    EXPECT_EQ(color.red(), 138);
    EXPECT_EQ(color.green(), 63);
    EXPECT_EQ(color.blue(), 12);
    EXPECT_NEAR(color.alphaF(), 0.5, 0.01);
}
