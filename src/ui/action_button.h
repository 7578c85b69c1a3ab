#pragma once

#include "core/palette.h"
#include "core/sky.h"
#include "reading/next_action.h"

#include <functional>

class PillButton;
class QWidget;

// The pill that carries an event's next action in the colour of a sky phase: filled when the
// action is hot (a call or a departure that is due), outlined otherwise, always at its natural
// size. A click calls `tap`. The palette is the look of the paper the pill lies on.
struct ActionButton {
    NextAction action;
    Sky::Phase phase;
    std::function<void()> tap;
    Palette pal = Palette::day;

    // A join or a leave whose moment has come; no other action ever is.
    [[nodiscard]] static bool isHot(const NextAction& action);
    // The label's colour on a clear pill: the phase's accent, so that it reads on the paper (by
    // day darkened where the phase wants ink, by night lightened).
    [[nodiscard]] static QColor outlinedInk(const Sky::Phase& phase, const Palette& pal = Palette::day);

    [[nodiscard]] PillButton* make(QWidget* parent = nullptr) const;
};
