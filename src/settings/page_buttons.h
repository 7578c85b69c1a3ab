#pragma once

#include "core/palette.h"

class PillButton;
class QWidget;

// The small outlined capsule the settings pages put beside a row: ink label, hairline border.
PillButton* smallLineButton(const QString& label, const Palette& pal, QWidget* parent = nullptr);
