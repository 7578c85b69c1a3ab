/*
 * Checks the text SlidePictures::diff gives for two pictures, found by a folder path and names
 * without the .png ending. Each test first writes small white PNGs into the fixture's temporary
 * folder, some with a few pixels recoloured, then compares them in pairs. Sizes are kept tiny so
 * that the expected share can be worked out by hand.
 */
#include "devmodes/live/slide_pictures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SlideDiff : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // A picture of the given size, white but for the pixels `paint` colours.
    void write(const QString& name, QSize size, const std::function<void(QImage&)>& paint = {})
    {
        // Not premultiplied, so white at alpha 10 keeps 255 in each colour channel.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        if (paint)
            paint(image);
        ASSERT_TRUE(image.save(QDir(folder.path()).filePath(name + QStringLiteral(".png"))));
    }

    QString diff(const char* first, const char* second) const
    {
        return SlidePictures::diff(folder.path(), QString::fromLatin1(first),
                                   QString::fromLatin1(second));
    }
};

TEST_F(SlideDiff, CountsEvenRowsAndColumnsOverTheFirstPicturesHalves)
{
    write(QStringLiteral("rest"), {4, 4});
    write(QStringLiteral("same"), {4, 4});
    // Only x and y of 0 or 2 are sampled, four pixels in all, so this one makes 1/4.
    write(QStringLiteral("one"), {4, 4}, [](QImage& image) { image.setPixel(2, 2, qRgb(0, 0, 0)); });
    write(QStringLiteral("odd"), {4, 4}, [](QImage& image) {
        image.setPixel(1, 0, qRgb(0, 0, 0));
        image.setPixel(0, 3, qRgb(0, 0, 0));
    });
    EXPECT_EQ(diff("rest", "same"), QStringLiteral("0.00% of pixels differ"));
    EXPECT_EQ(diff("rest", "one"), QStringLiteral("25.00% of pixels differ"));
    EXPECT_EQ(diff("rest", "odd"), QStringLiteral("0.00% of pixels differ"));
}

TEST_F(SlideDiff, AlphaAndSmallChangesDoNotCount)
{
    write(QStringLiteral("rest"), {2, 2});
    // 15 steps of 255 is under 0.06; 16 is over it.
    write(QStringLiteral("faint"), {2, 2}, [](QImage& image) { image.setPixel(0, 0, qRgb(250, 250, 250)); });
    // The channel differences add up: 5 + 5 + 6 = 16, and 16/255 is about 0.063. Only (0, 0) of a
    // 2x2 picture is sampled, hence 100%.
    write(QStringLiteral("seen"), {2, 2}, [](QImage& image) { image.setPixel(0, 0, qRgb(250, 250, 249)); });
    write(QStringLiteral("clear"), {2, 2}, [](QImage& image) { image.setPixel(0, 0, qRgba(255, 255, 255, 10)); });
    EXPECT_EQ(diff("rest", "faint"), QStringLiteral("0.00% of pixels differ"));
    EXPECT_EQ(diff("rest", "seen"), QStringLiteral("100.00% of pixels differ"));
    EXPECT_EQ(diff("rest", "clear"), QStringLiteral("0.00% of pixels differ"));
}

TEST_F(SlideDiff, CannotCompareMissingUnequalOrTooSmallPictures)
{
    write(QStringLiteral("rest"), {4, 4});
    write(QStringLiteral("wide"), {6, 4});
    write(QStringLiteral("dot"), {1, 1});
    // Equal to "dot" in size and colour, so only the smallness can stop the comparison: half of 1
    // is 0 in whole numbers.
    write(QStringLiteral("dot2"), {1, 1});
    const QString cannot = QStringLiteral("can't compare");
    EXPECT_EQ(diff("rest", "missing"), cannot);
    EXPECT_EQ(diff("missing", "rest"), cannot);
    EXPECT_EQ(diff("rest", "wide"), cannot);
    EXPECT_EQ(diff("dot", "dot2"), cannot);
}

} // namespace
