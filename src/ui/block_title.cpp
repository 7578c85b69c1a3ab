/*
 * Builds a title label by handing its text style and colour to styleLabel.
 */
#include "ui/block_title.h"

#include "ui/colors.h"
#include "ui/settings_label.h"

BlockTitle::BlockTitle(const QString& text, const Palette& pal, QWidget* parent)
    : QLabel(text, parent)
{
    styleLabel(*this, TextStyle::kicker(), qColor(pal.quiet), false);
}
