#pragma once

#include "core/palette.h"

#include <QLabel>

// The small upper-case title over a block of settings, in the kicker style and the quiet colour.
class BlockTitle final : public QLabel {
    Q_OBJECT
public:
    BlockTitle(const QString& text, const Palette& pal, QWidget* parent = nullptr);
};
