#pragma once

#include <QSizeF>

// The island's fixed measures for a screen's camera housing (0 and 0 without one): the top
// band the card leaves clear, the flare of its top corners, the side padding, the gap the
// countdown strip leaves for the housing, and the strip's compact size.
struct IslandMeasures {
    qreal band = 0;
    qreal flare = 0;
    qreal sidePadding = 0;
    qreal gap = 0;
    qreal stripInnerWidth = 0;
    QSizeF compactSize;

    // Each wing of the strip: the countdown on the left, the buttons on the right.
    static constexpr qreal wing = 96;
    static constexpr qreal plainBand = 30;

    static IslandMeasures of(qreal notchInset, qreal notchWidth);
};
