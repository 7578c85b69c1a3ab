#pragma once

#include "base/date.h"
#include "core/palette.h"

class PillButton;
class QWidget;

// The small outlined capsule the settings pages put beside a row: ink label, hairline border.
PillButton* smallLineButton(const QString& label, const Palette& pal, QWidget* parent = nullptr);
// A call to action filled with the colour of the sky at `now`, its label in ink or white as the
// phase wants.
PillButton* phaseButton(const QString& label, Date now, bool small, QWidget* parent = nullptr);
// "Show Calendar Folder", where a sync tool puts the accounts Kelvoy reads.
PillButton* showFolderButton(const Palette& pal, QWidget* parent = nullptr);
