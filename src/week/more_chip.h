#pragma once

#include "core/palette.h"

#include <QRectF>
#include <QString>

class QPainter;

// The tile standing for a crowded cluster's hidden events: "+" and their count.
struct MoreChip {
    int count = 0;

    [[nodiscard]] QString label() const { return QStringLiteral("+%1").arg(count); }
    [[nodiscard]] QString spoken() const { return QStringLiteral("%1 more events").arg(count); }
    [[nodiscard]] static double strokeOpacity(bool night) { return night ? 0.2 : 0.14; }
    void paint(QPainter& painter, const QRectF& frame, const Palette& palette) const;
};
