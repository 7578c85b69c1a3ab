/*
 * Checks outlines by asking which points they contain, and symbol glyphs by their bounding boxes.
 * No pixels are painted, so the results do not hang on antialiasing.
 */
#include "ui/shapes.h"
#include "ui/symbols.h"

#include <gtest/gtest.h>

namespace {

TEST(Shapes, ContinuousCornersCutTheCornerButKeepTheSides)
{
    const QRectF box(0, 0, 100, 60);
    const QPainterPath card = Shapes::continuousRect(box, 10);
    EXPECT_EQ(card.boundingRect(), box);
    // Even a circular corner of radius 10 would leave this point out: it is 9·√2, about 12.7, from
    // the centre (10, 10).
    EXPECT_FALSE(card.contains(QPointF(1, 1)));
    EXPECT_TRUE(card.contains(QPointF(50, 0.5)));
    EXPECT_TRUE(card.contains(QPointF(0.5, 30)));
    // Radius 0 gives the plain rectangle, corner included.
    EXPECT_TRUE(Shapes::continuousRect(box, 0).contains(QPointF(0.5, 0.5)));
}

TEST(Shapes, CapsuleEndsAreRound)
{
    const QPainterPath pill = Shapes::capsule(QRectF(0, 0, 60, 20));
    EXPECT_TRUE(pill.contains(QPointF(30, 10)));
    EXPECT_TRUE(pill.contains(QPointF(1, 10)));
    // The ends have radius 10, half the height. Both points lie 8·√2, about 11.3, from the centre
    // of their end.
    EXPECT_FALSE(pill.contains(QPointF(2, 2)));
    EXPECT_FALSE(pill.contains(QPointF(58, 18)));
}

TEST(Symbols, GlyphsSitInsideTheirPointSizeAndGrowWithWeight)
{
    for (const char16_t* name :
         { u"xmark", u"arrow.turn.up.right", u"arrow.uturn.backward", u"chevron.left", u"chevron.right" }) {
        ASSERT_TRUE(Symbols::has(name));
        const QPainterPath regular = Symbols::path(name, QPointF(12, 12), 12, QFont::Normal);
        const QPainterPath bold = Symbols::path(name, QPointF(12, 12), 12, QFont::Bold);
        ASSERT_FALSE(regular.isEmpty());
        // Size 12 around (12, 12) spans 6 to 18 on both axes. The bold glyph is tested because it
        // is the wider one.
        EXPECT_TRUE(QRectF(6, 6, 12, 12).contains(bold.boundingRect()));
        EXPECT_GT(bold.boundingRect().width(), regular.boundingRect().width());
    }
    // An unknown name gives an empty path, so a caller can draw it without asking first.
    EXPECT_FALSE(Symbols::has(u"bell"));
    EXPECT_TRUE(Symbols::path(u"bell", QPointF(), 12, QFont::Normal).isEmpty());
}

} // namespace
