#pragma once

#include "core/palette.h"
#include "core/sky.h"

#include <QWidget>

#include <functional>

// The three inline answers to an invitation: "Going" filled in the phase's colour, "Maybe" and
// "No" outlined, 8 points apart. A click hands `pick` "accepted", "tentative" or "declined".
class AnswerRow final : public QWidget {
    Q_OBJECT
public:
    AnswerRow(const Sky::Phase& phase, const Palette& pal, std::function<void(const QString&)> pick,
              QWidget* parent = nullptr);
};
