/*
 * Pins down the numbers behind the island's outline: the strip's measures, the painter path and
 * the morph between card and strip. IslandMorph takes a strip size, band and flare like those the
 * measures give, and works out fade, slide and frame for a progress from 0 (card) to 1 (strip). No
 * widget is created; the cases are arithmetic on plain values.
 */
#include "shell/island/island_measures.h"
#include "shell/island/island_morph.h"
#include "shell/island/notch_shape.h"

#include <gtest/gtest.h>

namespace {

TEST(IslandMeasures, WithoutAndWithACameraHousing)
{
    const IslandMeasures plain = IslandMeasures::of(0, 0);
    EXPECT_EQ(plain.band, 30);
    EXPECT_EQ(plain.flare, 0);
    EXPECT_EQ(plain.sidePadding, 1);
    EXPECT_EQ(plain.gap, 0);
    EXPECT_EQ(plain.stripInnerWidth, 192);
    EXPECT_EQ(plain.compactSize, QSizeF(194, 32));

    // The gap is the housing's width plus 4, and the padding is the flare plus 1: 192 + 184 = 376
    // inside, 376 + 2 × 11 = 398 outside.
    const IslandMeasures housed = IslandMeasures::of(32, 180);
    EXPECT_EQ(housed.band, 32);
    EXPECT_EQ(housed.flare, 10);
    EXPECT_EQ(housed.sidePadding, 11);
    EXPECT_EQ(housed.gap, 184);
    EXPECT_EQ(housed.stripInnerWidth, 376);
    EXPECT_EQ(housed.compactSize, QSizeF(398, 34));
}

TEST(NotchShape, FlaresFromAFullWidthTopIntoInsetSidesWithRoundBottomCorners)
{
    const QPainterPath path = NotchShape { 10, 20 }.path(QRectF(0, 0, 200, 100));
    // One move, four curves of three elements each and four straight lines, the last closing the
    // outline: 1 + 12 + 4 = 17.
    ASSERT_EQ(path.elementCount(), 17);
    // The points the outline passes through, control points left out.
    const QList<QPointF> corners { { 0, 0 }, { 10, 10 }, { 10, 80 }, { 30, 100 }, { 170, 100 }, { 190, 80 }, { 190, 10 }, { 200, 0 } };
    QList<QPointF> passed;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Qt stores a curve's end point as the last of its data elements, so a data element
        // followed by another is skipped.
        if (e.type != QPainterPath::CurveToDataElement || (i + 1 < path.elementCount() && path.elementAt(i + 1).type != QPainterPath::CurveToDataElement))
            passed.append(QPointF(e.x, e.y));
    }
    for (const QPointF& corner : corners)
        EXPECT_TRUE(passed.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(path.contains(QPointF(100, 2)));
    EXPECT_FALSE(path.contains(QPointF(3, 50)));
    EXPECT_FALSE(path.contains(QPointF(12, 98)));

    // Without a housing the top corners are square; negative radii count as 0.
    const QPainterPath square = NotchShape { -4, 0 }.path(QRectF(0, 0, 50, 20));
    EXPECT_TRUE(square.contains(QPointF(0.5, 19.5)));
    EXPECT_EQ(square.boundingRect(), QRectF(0, 0, 50, 20));
}

TEST(IslandMorph, TitleFadesBetween35And90PercentOrLinearlyWithReducedMotion)
{
    struct Row {
        qreal progress;
        qreal opacity;
        qreal reduced;
    };
    // At 0.625 the fade is halfway: (0.625 - 0.35) / 0.55 = 0.5. Progress outside 0 to 1 is
    // clamped.
    for (const Row row : { Row { 0, 1, 1 }, Row { 0.35, 1, 0.65 }, Row { 0.625, 0.5, 0.375 }, Row { 0.9, 0, 0.1 },
                           Row { 1, 0, 0 }, Row { 1.2, 0, 0 }, Row { -0.1, 1, 1 } }) {
        IslandMorph morph { row.progress, QSizeF(194, 32), 30, 0 };
        EXPECT_NEAR(morph.contentOpacity(), row.opacity, 1e-9) << row.progress;
        morph.reduceMotion = true;
        EXPECT_NEAR(morph.contentOpacity(), row.reduced, 1e-9) << row.progress;
    }
}

TEST(IslandMorph, SlidesTheContentUpAndTakesClicksOnlyBeforeHalfway)
{
    IslandMorph morph { 0.5, QSizeF(194, 32), 30, 0 };
    // Content 92 high slides by its excess over the strip: (92 - 32) × 0.5 = 30. Content shorter
    // than the strip has no excess and stays.
    EXPECT_DOUBLE_EQ(morph.contentOffset(92), -30);
    EXPECT_DOUBLE_EQ(morph.contentOffset(20), 0);
    EXPECT_FALSE(morph.takesClicks());
    morph.progress = 0.49;
    EXPECT_TRUE(morph.takesClicks());
    morph.reduceMotion = true;
    EXPECT_DOUBLE_EQ(morph.contentOffset(92), 0);
}

TEST(IslandMorph, OutlineShrinksFromTheCardToTheStrip)
{
    const IslandMorph morph { 0, QSizeF(398, 34), 32, 10 };
    const QSizeF card(420, 96);
    const IslandMorph::Outline rest = morph.outline(0, card);
    EXPECT_EQ(rest.frame, QRectF(1, 0, 418, 95));
    EXPECT_EQ(rest.shape.topCornerRadius, 10);
    EXPECT_EQ(rest.shape.bottomCornerRadius, 20);

    const IslandMorph::Outline aside = morph.outline(1, card);
    // The strip loses 1 point at the left, right and bottom, giving 396 × 33, and is centred in
    // the card: (420 - 396) / 2 = 12.
    EXPECT_EQ(aside.frame, QRectF(12, 0, 396, 33));
    EXPECT_EQ(aside.shape.bottomCornerRadius, 12);

    const IslandMorph::Outline half = morph.outline(0.5, card);
    EXPECT_DOUBLE_EQ(half.frame.width(), 418 - 11);
    EXPECT_DOUBLE_EQ(half.frame.height(), 64);
    EXPECT_DOUBLE_EQ(half.shape.bottomCornerRadius, 16);

    // A frame never gets shorter than the bottom radius plus the flare.
    EXPECT_DOUBLE_EQ(morph.outline(0, QSizeF(398, 10)).frame.height(), 30);
}

} // namespace
