#pragma once

#include "ui/text_style.h"

#include <QColor>
#include <QLabel>

// The plain labels of the settings controls: one style and one colour, on one line or wrapping
// onto as many lines as the width needs.
void styleLabel(QLabel& label, const TextStyle& style, QColor color, bool wraps);
QLabel* settingsLabel(const QString& text, const TextStyle& style, QColor color, bool wraps, QWidget* parent);
