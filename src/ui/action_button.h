#pragma once

#include "core/sky.h"
#include "reading/next_action.h"

#include <functional>

class PillButton;
class QWidget;

// The pill that carries an event's next action in the colour of a sky phase: filled when the
// action is hot (a call or a departure that is due), outlined otherwise, always at its natural
// size. A click calls `tap`.
struct ActionButton {
    NextAction action;
    Sky::Phase phase;
    std::function<void()> tap;

    // A join or a leave whose moment has come; no other action ever is.
    [[nodiscard]] static bool isHot(const NextAction& action);
    // The label's colour on a clear pill: the phase's colour, darkened where the phase wants ink
    // so that it reads on paper.
    [[nodiscard]] static QColor outlinedInk(const Sky::Phase& phase);

    [[nodiscard]] PillButton* make(QWidget* parent = nullptr) const;
};
