#pragma once

#include <QColor>

class PillButton;

// The filled pill look: the label in `ink` over a capsule of `color`, whose fill (not the label)
// dims to 80 % while pressed. Small is 12-point semibold inset 12 by 4 points; else 13-point
// semibold inset 16 by 6.
struct FillButton {
    QColor color;
    bool small = false;
    QColor ink;

    void apply(PillButton& button) const;
};
