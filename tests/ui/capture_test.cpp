#include "ui/capture.h"
#include "ui/pill_button.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
    EXPECT_EQ(picture.pixelColor(10, 24).rgb(), QColor(240, 160, 80).rgb());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("join.png"));
    ASSERT_TRUE(Capture::savePng(join, path));
    EXPECT_EQ(QImage(path).size(), QSize(120, 48));
    EXPECT_FALSE(Capture::savePng(join, dir.filePath(QStringLiteral("missing/join.png"))));
}

} // namespace
