#include "ui/glyph_button.h"
#include "ui/pill_button.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

TEST(PillButton, SizesToItsTextAndPaddingAndTakesClicksOnTheCapsuleOnly)
{
    const TextStyle style = TextStyle::system(12, QFont::DemiBold);
    PillButton join(style, QMarginsF(12, 4, 12, 4));
    join.setLabel(QStringLiteral("Join"));
    EXPECT_DOUBLE_EQ(join.idealSize().width(), std::ceil(style.width(QStringLiteral("Join"))) + 24);
    EXPECT_DOUBLE_EQ(join.idealSize().height(), std::ceil(style.height()) + 8);

    join.resize(join.sizeHint());
    QSignalSpy clicks(&join, &QAbstractButton::clicked);
    QTest::mouseClick(&join, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&join, Qt::LeftButton, {}, join.rect().center());
    EXPECT_EQ(clicks.count(), 1);
}

TEST(GlyphButton, TakesClicksInsideItsCircle)
{
    GlyphButton remove(QStringLiteral("xmark"), 11, QFont::Bold, 24);
    EXPECT_EQ(remove.size(), QSize(24, 24));
    QSignalSpy clicks(&remove, &QAbstractButton::clicked);
    QTest::mouseClick(&remove, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&remove, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
