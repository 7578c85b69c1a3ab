/*
 * Composes drawings out of a size and a paint function. Widgets, text and images become pictures,
 * and each composition wraps the paint functions of its parts in a new one, with the new size
 * worked out at once. Nothing is drawn until the outermost paint function runs, usually from
 * render(); the calls then pass inwards, each part moved to its place by a translated painter.
 * Parts are held by value, but a picture of a widget refers to the live widget.
 */
#include "devmodes/pictures/picture.h"

#include "ui/capture.h"
#include "ui/shapes.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Where `inner` sits in `outer` for an alignment (centred on an axis it does not name).
QPointF placed(QSizeF inner, QSizeF outer, Qt::Alignment alignment)
{
    // An inner size larger than the outer gives a negative position: 60 centred in 40 starts at
    // -10, so it sticks out equally on both sides.
    qreal x = (outer.width() - inner.width()) / 2;
    qreal y = (outer.height() - inner.height()) / 2;
    if (alignment & Qt::AlignLeft)
        x = 0;
    else if (alignment & Qt::AlignRight)
        x = outer.width() - inner.width();
    if (alignment & Qt::AlignTop)
        y = 0;
    else if (alignment & Qt::AlignBottom)
        y = outer.height() - inner.height();
    return {x, y};
}

void paintAt(QPainter& painter, const Picture& picture, QPointF at)
{
    // Saving and restoring keeps the move, and whatever pen or clip the picture sets, from
    // reaching the pictures drawn after it.
    painter.save();
    painter.translate(at);
    picture.paint(painter);
    painter.restore();
}

// One pass of a running average along rows (or columns) of the alpha channel.
void boxBlur(QImage& image, int reach, bool rows)
{
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    QList<int> alpha(length);
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> QRgb& {
            return reinterpret_cast<QRgb*>(image.scanLine(rows ? line : i))[rows ? i : line];
        };
        // The averages are read from this copy, because the loop below overwrites the line as it
        // goes.
        for (int i = 0; i < length; ++i)
            alpha[i] = qAlpha(at(i));
        // The first window is centred on pixel 0; positions beyond an end repeat the end pixel.
        int sum = 0;
        for (int i = -reach; i <= reach; ++i)
            sum += alpha[std::clamp(i, 0, length - 1)];
        for (int i = 0; i < length; ++i) {
            const int value = sum / (2 * reach + 1);
            at(i) = qRgba(0, 0, 0, value);
            // Slides the window by one pixel instead of summing it again. With a reach of 1, the
            // window at 0 holds pixels 0, 0, 1; adding pixel 2 and dropping a 0 leaves 0, 1, 2 for
            // the next step.
            sum += alpha[std::min(i + reach + 1, length - 1)] - alpha[std::max(i - reach, 0)];
        }
    }
}

// The picture's shape blurred by about `radius` points and tinted: three box passes each way
// come close to a Gaussian fall-off.
QImage shadowOf(const Picture& picture, qreal radius, qreal scale, const QColor& color)
{
    // Room for the blur on each side, so that it fades out before the image's edge.
    const qreal spread = radius * 2;
    QImage shape(((picture.size + QSizeF(spread, spread) * 2) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(scale);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    paintAt(painter, picture, {spread, spread});
    // Painting has to end before the pixels are changed directly and a second painter opens on the
    // same image.
    painter.end();
    // A radius of 12 points at scale 2 gives 24 / 3 = 8 pixels, so three passes reach 24 pixels,
    // or 12 points. The minimum of 1 keeps some blur at tiny radii.
    const int reach = std::max(1, int(std::lround(radius * scale / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(shape, reach, true);
        boxBlur(shape, reach, false);
    }
    QPainter tint(&shape);
    // SourceIn multiplies the colour by the alpha already there, so the blurred shape stays and
    // its black is replaced.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(QRectF(QPointF(), picture.size + QSizeF(spread, spread) * 2), color);
    return shape;
}

// A view that chose its own colours (a card on its paper) keeps them.
void lightUnlessSet(QWidget& view)
{
    if (!view.testAttribute(Qt::WA_SetPalette))
        view.setPalette(QApplication::style()->standardPalette());
}

// The view as it is now, drawn with its children.
Picture drawn(QWidget& view)
{
    // The size is recorded now but the view is rendered at paint time. Resizing or changing the
    // view in between alters this picture's content and not its size, so draw one picture of a
    // view before making another at a different size.
    return Picture::painted(QSizeF(view.size()), [&view](QPainter& painter) {
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    });
}

} // namespace

QColor whiteLevel(qreal level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

QColor backdropGrey()
{
    return whiteLevel(0.94);
}

Picture Picture::of(QWidget& view)
{
    lightUnlessSet(view);
    // Polishing applies the style first, so the size hint is read with the final fonts and
    // metrics.
    view.ensurePolished();
    view.resize(view.sizeHint());
    // Wrapped text asks for its height at the width the view really takes.
    view.resize(view.width(), Capture::fittingHeight(view, view.width()));
    return drawn(view);
}

Picture Picture::of(QWidget& view, int width, const QPalette& palette)
{
    // Unlike the other two overloads, this replaces even a palette the view set for itself.
    view.setPalette(palette);
    view.resize(width, Capture::fittingHeight(view, width));
    return drawn(view);
}

Picture Picture::of(QWidget& view, QSizeF size)
{
    lightUnlessSet(view);
    view.ensurePolished();
    view.resize(size.toSize());
    return drawn(view);
}

Picture Picture::painted(QSizeF size, std::function<void(QPainter&)> paint)
{
    return {size, std::move(paint)};
}

Picture Picture::text(const QString& words, const TextStyle& style, const QColor& color)
{
    // Rounded up to whole points, so a width of 41.3 gets 42 and the last glyph is not cut by a
    // frame.
    return {QSizeF(std::ceil(style.width(words)), std::ceil(style.height())), [words, style, color](QPainter& painter) {
                painter.setPen(color);
                style.draw(painter, {0, style.ascent()}, words);
            }};
}

Picture Picture::image(const QImage& image)
{
    return {image.deviceIndependentSize(), [image](QPainter& painter) {
                painter.drawImage(QRectF(QPointF(), image.deviceIndependentSize()), image);
            }};
}

Picture Picture::inset(const QMarginsF& margins) const
{
    // Captures a copy of this picture, so compositions can be chained on temporaries.
    return {size.grownBy(margins), [inner = *this, margins](QPainter& painter) {
                paintAt(painter, inner, {margins.left(), margins.top()});
            }};
}

Picture Picture::on(const QBrush& fill) const
{
    // The fill covers the size at this point in the chain: inset first and the margin is coloured,
    // inset afterwards and it stays clear.
    return {size, [inner = *this, fill](QPainter& painter) {
                painter.fillRect(QRectF(QPointF(), inner.size), fill);
                inner.paint(painter);
            }};
}

Picture Picture::onBackdrop(qreal margin) const
{
    return inset(margin).on(backdropGrey());
}

Picture Picture::framed(QSizeF frame, Qt::Alignment alignment) const
{
    return {frame, [inner = *this, frame, alignment](QPainter& painter) {
                painter.save();
                // Intersecting keeps the clip of an enclosing frame; replacing it would let a
                // nested picture draw outside that frame.
                painter.setClipRect(QRectF(QPointF(), frame), Qt::IntersectClip);
                paintAt(painter, inner, placed(inner.size, frame, alignment));
                painter.restore();
            }};
}

Picture Picture::clipped(qreal radius) const
{
    return {size, [inner = *this, radius](QPainter& painter) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setClipPath(Shapes::continuousRect(QRectF(QPointF(), inner.size), radius), Qt::IntersectClip);
                inner.paint(painter);
                painter.restore();
            }};
}

Picture Picture::shadowed(const QColor& color, qreal radius, QPointF offset) const
{
    return {size, [inner = *this, color, radius, offset](QPainter& painter) {
                // Read at paint time, so the shadow has the resolution of the image being drawn.
                const qreal scale = painter.device()->devicePixelRatioF();
                const QImage shadow = shadowOf(inner, radius, scale, color);
                const qreal spread = radius * 2;
                // Moves back by the blur's margin: a radius of 10 with an offset of (0, 4) starts
                // at (-20, -16). The shadow falls outside the unchanged size, so the picture needs
                // an inset to show it whole.
                painter.drawImage(QRectF(offset - QPointF(spread, spread), shadow.deviceIndependentSize()), shadow);
                inner.paint(painter);
            }};
}

QImage Picture::render(qreal scale) const
{
    if (size.isEmpty())
        return {};
    // Rounded up so that a partly covered last pixel is kept: 100.3 points at scale 2 give 201
    // pixels.
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(painter);
    return picture;
}

Picture Picture::column(const QList<Picture>& pictures, qreal spacing)
{
    // Spacing goes between pictures and not after the last: three of height 20 with spacing 10
    // make 80.
    QSizeF total(0, pictures.isEmpty() ? 0 : spacing * qreal(pictures.size() - 1));
    for (const Picture& picture : pictures)
        total = {std::max(total.width(), picture.size.width()), total.height() + picture.size.height()};
    return {total, [pictures, spacing](QPainter& painter) {
                qreal y = 0;
                for (const Picture& picture : pictures) {
                    paintAt(painter, picture, {0, y});
                    y += picture.size.height() + spacing;
                }
            }};
}

Picture Picture::row(const QList<Picture>& pictures, qreal spacing, Qt::Alignment alignment)
{
    QSizeF total(pictures.isEmpty() ? 0 : spacing * qreal(pictures.size() - 1), 0);
    for (const Picture& picture : pictures)
        total = {total.width() + picture.size.width(), std::max(total.height(), picture.size.height())};
    return {total, [pictures, spacing, alignment, total](QPainter& painter) {
                qreal x = 0;
                for (const Picture& picture : pictures) {
                    // The box is as wide as the picture itself, so the alignment affects only the
                    // height.
                    const qreal y = placed(picture.size, QSizeF(picture.size.width(), total.height()), alignment).y();
                    paintAt(painter, picture, {x, y});
                    x += picture.size.width() + spacing;
                }
            }};
}

Picture Picture::layers(const QList<Picture>& pictures)
{
    // Width and height grow separately: 100 × 20 and 40 × 50 make 100 × 50, with the second at x =
    // 30.
    QSizeF total;
    for (const Picture& picture : pictures)
        total = total.expandedTo(picture.size);
    return {total, [pictures, total](QPainter& painter) {
                for (const Picture& picture : pictures)
                    paintAt(painter, picture, placed(picture.size, total, Qt::AlignTop | Qt::AlignHCenter));
            }};
}
