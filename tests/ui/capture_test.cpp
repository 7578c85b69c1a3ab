/*
 * Renders widgets to images and PNG files and checks their size, their transparency and the test
 * for a blank picture. image() draws a widget at a fixed scale of 2, while windowed() lays the
 * view out at a given width and the height that fits it, and the picture carries its own scale.
 * uniform() tells whether such a picture shows anything.
 */
#include "ui/capture.h"
#include "ui/pill_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

TEST(Capture, RendersAtTwiceTheSizeOnATransparentGround)
{
    PillButton join(TextStyle::system(12, QFont::DemiBold), QMarginsF(12, 4, 12, 4));
    join.setLabel(QStringLiteral("Join"));
    join.setColors(QColor(240, 160, 80), Qt::black);
    join.resize(60, 24);

    const QImage picture = Capture::image(join);
    EXPECT_EQ(picture.size(), QSize(120, 48));
    EXPECT_EQ(picture.devicePixelRatio(), 2);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    // Pixel (10, 24) is point (5, 12): halfway down the capsule and within the 12-point left
    // padding, so it shows the fill and no letter.
    EXPECT_EQ(picture.pixelColor(10, 24).rgb(), QColor(240, 160, 80).rgb());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("join.png"));
    ASSERT_TRUE(Capture::savePng(join, path));
    EXPECT_EQ(QImage(path).size(), QSize(120, 48));
    // The folder "missing" does not exist and is not created, so saving reports failure.
    EXPECT_FALSE(Capture::savePng(join, dir.filePath(QStringLiteral("missing/join.png"))));
}

TEST(Capture, BlankTest)
{
    struct BlankCase {
        const char* name;
        QSize size;
        QList<QPoint> marked; // pixels painted red on white
        bool blank;
    };
    // One red pixel anywhere is enough to make a picture count as not blank, even at (60, 60)
    // alone. The narrow case is the exception: four pixels wide, it counts as blank despite two
    // red pixels.
    const BlankCase cases[] = {
        {"one colour", {100, 100}, {}, true},
        {"four pixels wide, whatever it shows", {4, 100}, {{1, 10}, {3, 50}}, true},
        {"differs only between the sample points", {100, 100}, {{1, 1}, {60, 60}, {99, 0}}, false},
        {"differs at one pixel between them", {100, 100}, {{60, 60}}, false},
        {"differs only at the last pixel", {100, 100}, {{99, 99}}, false},
        {"differs at one sample point", {100, 100}, {{80, 50}}, false},
        {"differs at the reference pixel", {100, 100}, {{2, 2}}, false},
        {"sample points rounded down", {10, 10}, {{9, 9}}, false},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        for (const QPoint& point : c.marked)
            picture.setPixelColor(point, Qt::red);
        EXPECT_EQ(Capture::uniform(picture), c.blank);
    }
    // A null image has no pixels to differ and counts as blank.
    EXPECT_TRUE(Capture::uniform(QImage()));
}

// A widget that wants 150 points of height at any width, in a layout.
TEST(Capture, WindowedTakesTheFittingHeightAndGivesTheWindowBack)
{
    QWidget view;
    auto* layout = new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("A few words that wrap when the window is narrow enough to make them"));
    label->setWordWrap(true);
    layout->addWidget(label);
    // An even white ground means that only the drawn words can make the picture differ in the last
    // check.
    view.setStyleSheet(QStringLiteral("background: white"));
    const int height = Capture::fittingHeight(view, 120);
    EXPECT_GT(height, Capture::fittingHeight(view, 600));

    const QImage picture = Capture::windowed(view, 120, std::chrono::milliseconds(50));
    const qreal scale = picture.devicePixelRatio();
    // The expected size follows the picture's own ratio: at 2, a width of 120 points gives 240
    // pixels.
    EXPECT_EQ(picture.size(), QSize(qRound(120 * scale), qRound(height * scale)));
    EXPECT_FALSE(view.isVisible());
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(Capture::uniform(picture));
}

} // namespace
