/*
 * Dresses a pill button as an outline: a clear fill, with one colour for both label and border
 * unless a border colour is given.
 */
#include "ui/line_button.h"

#include "ui/pill_button.h"

void LineButton::apply(PillButton& button) const
{
    if (small)
        button.setTextStyle(TextStyle::system(12), QMarginsF(12, 4, 12, 4));
    else
        button.setTextStyle(TextStyle::system(13, QFont::DemiBold), QMarginsF(16, 6, 16, 6));
    button.setColors(Qt::transparent, color);
    button.setBorder(border.value_or(color), 1.5);
    button.setPressLook(PillButton::PressLook::dimAll);
}
