#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <optional>

// A picture painted once and copied onto later paints for as long as what it shows stays the same.
// Qt's raster painter hands a translucent fill of more than about a hundred spans (the hairline
// round a card, say) to its global thread pool, starting and waking threads on every paint; a
// copied image asks the pool for nothing. The copy is pixel for pixel what painting would give,
// so long as the painter draws the layer over a clear ground at a whole-pixel offset.
template <typename Key>
class PaintedLayer {
public:
    // Draws at the painter's origin, inside the paint's `region`, what `paint` draws for `key` in an
    // area of `size` points, painting it afresh only when the key, the size or the painter's scale
    // changed. Each rectangle of the region is copied on its own: Qt copies an image clipped to a
    // plain rectangle directly, but clipped to anything else through the same span fills.
    template <typename Paint>
    void draw(QPainter& painter, const QRegion& region, const Key& key, QSizeF size, Paint&& paint)
    {
        const QTransform device = painter.deviceTransform();
        const qreal scale = std::hypot(device.m11(), device.m12());
        const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
        const bool resized = image_.size() != pixels || image_.devicePixelRatio() != scale;
        if (key_ != key || resized) {
            // A new key at the same size (each frame of an animation) paints over the same pixels.
            if (resized) {
                image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                image_.setDevicePixelRatio(scale);
            }
            image_.fill(Qt::transparent);
            QPainter layer(&image_);
            layer.setRenderHints(painter.renderHints());
            paint(layer);
            key_ = key;
        }
        for (const QRect& part : region) {
            painter.save();
            painter.setClipRect(part, Qt::IntersectClip);
            painter.drawImage(QPointF(), image_);
            painter.restore();
        }
    }

private:
    QImage image_;
    std::optional<Key> key_;
};
