#pragma once

#include <QColor>
#include <QString>

class QPainter;
class TextStyle;

// A right-aligned line on its way from one text to another, as counting digits roll: each
// character that changed rises out of the line while its successor rises in from below; the
// characters that stay where they were stand still.
struct RollingText {
    QString from;
    QString to;
    qreal progress = 1; // 0 shows `from`, 1 shows `to`

    // In a box of `width` ending at x `right`, with its top at `top`.
    void drawRight(QPainter& painter, const TextStyle& style, QColor color, double right, double top, double width) const;
};
