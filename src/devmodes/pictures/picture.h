#pragma once

#include "ui/text_style.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QPalette;
class QWidget;

// A drawing of a known size in points, made of views and the few compositions every picture
// mode shares: insets, fills, exact frames, rounded clips, shadows, columns, rows and layers.
// A picture only draws when asked, so the views it holds must outlive it.
struct Picture {
    QSizeF size;
    std::function<void(QPainter&)> paint; // draws from the top left corner

    // A view at its size hint, as tall as its layout asks at that width, in the light look unless
    // it set colours of its own.
    static Picture of(QWidget& view);
    // A view `width` points wide and as tall as its layout asks at that width, in a palette.
    static Picture of(QWidget& view, int width, const QPalette& palette);
    // A view laid out at exactly `size`, in the light look unless it set colours of its own.
    static Picture of(QWidget& view, QSizeF size);
    static Picture painted(QSizeF size, std::function<void(QPainter&)> paint);
    // One line of text in a colour, as tall as its font's line.
    static Picture text(const QString& words, const TextStyle& style, const QColor& color);
    // An image at its own pixel ratio.
    static Picture image(const QImage& image);

    [[nodiscard]] Picture inset(const QMarginsF& margins) const;
    [[nodiscard]] Picture inset(qreal margin) const { return inset(QMarginsF(margin, margin, margin, margin)); }
    // Filled behind with a colour.
    [[nodiscard]] Picture on(const QBrush& fill) const;
    // Inset by `margin` on the pictures' light grey.
    [[nodiscard]] Picture onBackdrop(qreal margin) const;
    // Exactly `size`, the content placed in it by `alignment` (centred by default).
    [[nodiscard]] Picture framed(QSizeF size, Qt::Alignment alignment = Qt::AlignCenter) const;
    // Clipped to a rectangle with continuous corners.
    [[nodiscard]] Picture clipped(qreal radius) const;
    // With a soft shadow of its shape behind it; the size stays the same.
    [[nodiscard]] Picture shadowed(const QColor& color, qreal radius, QPointF offset) const;

    // The picture drawn at a scale, on a transparent ground; a null image for an empty size.
    [[nodiscard]] QImage render(qreal scale = 2) const;

    // Pictures one below the other, left-aligned.
    static Picture column(const QList<Picture>& pictures, qreal spacing);
    // Pictures side by side, placed vertically by `alignment` (top or centre).
    static Picture row(const QList<Picture>& pictures, qreal spacing, Qt::Alignment alignment);
    // Pictures over each other, the first at the back, each at the top centre.
    static Picture layers(const QList<Picture>& pictures);
};

// The light grey the pictures put their views on (sRGB white level 0.94).
QColor backdropGrey();
// An sRGB grey of a white level from 0 to 1.
QColor whiteLevel(qreal level);
