/*
 * Checks that a painted layer keeps what a paint function drew and copies it on later draws. The
 * copy must equal direct painting pixel for pixel, must be renewed when key, size or scale
 * changes, and must not wake Qt's thread pool.
 */
#include "ui/painted_layer.h"

#include "support/pooled_wakes.h"

#include <gtest/gtest.h>

#include <QPainterPath>

namespace {

constexpr QSizeF area(300, 90);

// The image is sized in device pixels but painted in logical ones: at scale 1.5 the area of 300 ×
// 90 becomes 450 × 135 pixels.
QImage clear(qreal scale)
{
    QImage image((area * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// A card as the island paints it: black, with the inner half of a faint white hairline, wide and
// tall enough for Qt to hand the hairline to its thread pool.
void card(QPainter& painter)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(10.5, 0), QSizeF(260, 80)), 20, 20);
    painter.fillPath(shape, Qt::black);
    painter.setClipPath(shape);
    painter.strokePath(shape, QPen(QColor(255, 255, 255, 25), 1));
}

TEST(PaintedLayer, CopiesWhatPaintingGivesAtEachScale)
{
    for (const qreal scale : { 1.0, 1.5, 2.0 }) {
        SCOPED_TRACE(scale);
        QImage painted = clear(scale);
        {
            // The inner scope ends the painter before the image is compared; the copy below does
            // the same.
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            card(painter);
        }
        QImage copied = clear(scale);
        PaintedLayer<int> layer;
        {
            QPainter painter(&copied);
            painter.setRenderHint(QPainter::Antialiasing);
            layer.draw(painter, QRect(QPoint(), area.toSize()), 0, area, card);
        }
        EXPECT_EQ(copied, painted);
    }
}

TEST(PaintedLayer, PaintsAgainOnlyWhenTheKeySizeOrScaleChanges)
{
    PaintedLayer<int> layer;
    int paints = 0;
    const auto draw = [&](int key, QSizeF size, qreal scale) {
        QImage image = clear(scale);
        QPainter painter(&image);
        // The callback only counts, so paints tells how often the layer had no copy it could use.
        layer.draw(painter, QRect(QPoint(), size.toSize()), key, size, [&](QPainter&) { ++paints; });
    };
    draw(1, area, 2);
    draw(1, area, 2);
    EXPECT_EQ(paints, 1);
    draw(2, area, 2);
    EXPECT_EQ(paints, 2);
    // Only the size differs here, and in the next change only the scale, so each part of the
    // comparison is tested by itself.
    draw(2, area / 2, 2);
    EXPECT_EQ(paints, 3);
    draw(2, area / 2, 1);
    EXPECT_EQ(paints, 4);
    draw(2, area / 2, 1);
    EXPECT_EQ(paints, 4);
}

TEST(PaintedLayer, ACopyLeavesQtsThreadPoolAsleep)
{
    const PooledWakes pool;
    PaintedLayer<int> layer;
    const auto draw = [&] {
        // Each draw gets an empty image of its own, while the layer, and with it the copy, lives
        // on between them.
        QImage image = clear(2);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        layer.draw(painter, QRect(QPoint(), area.toSize()), 0, area, card);
    };
    const qint64 start = PooledWakes::now();
    draw();
    // The hairline painted once did go to the pool: the probe sees it.
    const qint64 painted = PooledWakes::settled();
    EXPECT_GT(painted, start);
    draw();
    // Key, size and scale are those of the first draw, so nothing is stroked again and the reading
    // stays where that draw left it.
    EXPECT_EQ(PooledWakes::now(), painted);
}

} // namespace
