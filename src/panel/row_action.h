#pragma once

#include "core/palette.h"
#include "core/sky.h"
#include "reading/next_action.h"

#include <functional>

class PlainButton;
class QWidget;

// The trailing button of an event row: the action's words for a join, leave, directions or
// call-in, "Answer" (which pops the three answers) for an invitation, nothing otherwise.
struct RowAction {
    NextAction action;
    Sky::Phase phase;
    Palette pal;
    std::function<void(const NextAction&)> onAct = [](const NextAction&) {};
    std::function<void(const QString&)> onAnswer = [](const QString&) {};

    // The button, or none where the action has no row button.
    [[nodiscard]] PlainButton* make(QWidget* parent) const;
};
