/*
 * Dresses a pill button as a filled capsule: text style and insets by size, then the colours, no
 * border and the press look.
 */
#include "ui/fill_button.h"

#include "ui/pill_button.h"

void FillButton::apply(PillButton& button) const
{
    if (small)
        button.setTextStyle(TextStyle::system(12, QFont::DemiBold), QMarginsF(12, 4, 12, 4));
    else
        button.setTextStyle(TextStyle::system(13, QFont::DemiBold), QMarginsF(16, 6, 16, 6));
    button.setColors(color, ink);
    button.setBorder(Qt::transparent, 0);
    button.setPressLook(PillButton::PressLook::dimFill);
}
