#pragma once

#include "shell/island/notch_shape.h"

#include <QRectF>
#include <QSizeF>

// The island's step aside as a function of its progress (0 at rest, 1 aside): how far the card's
// content slides up, how much of it still shows, whether it takes clicks, and the outline that
// shrinks from the card's size to the compact strip. With reduced motion nothing slides: the
// content fades linearly and the two outlines cross-fade.
struct IslandMorph {
    qreal progress = 0;
    QSizeF compactSize;
    qreal band = 0;
    qreal flare = 0;
    qreal bottomRadius = 20;
    qreal compactRadius = 12;
    bool reduceMotion = false;

    // The outline at morph position t inside a card of `area`: the frame it fills (horizontally
    // centred, hanging from the top) and its shape.
    struct Outline {
        QRectF frame;
        NotchShape shape;
        [[nodiscard]] QPainterPath path() const { return shape.path(frame); }
    };

    [[nodiscard]] qreal clamped() const;
    [[nodiscard]] qreal contentOffset(qreal contentHeight) const;
    [[nodiscard]] qreal contentOpacity() const;
    [[nodiscard]] bool takesClicks() const { return clamped() < 0.5; }
    [[nodiscard]] Outline outline(qreal t, QSizeF area) const;
};
