#pragma once

#include <QColor>

#include <optional>

class PillButton;

// The outlined pill look: the label in `color` under a capsule stroked 1.5 points inside its edge
// in `border`, or in `color` without one; nothing is filled, and the whole button dims to 70 %
// while pressed. Small is 12-point regular inset 12 by 4 points; else 13-point semibold inset 16
// by 6.
struct LineButton {
    QColor color;
    bool small = false;
    std::optional<QColor> border;

    void apply(PillButton& button) const;
};
