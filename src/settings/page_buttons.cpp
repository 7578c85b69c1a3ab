#include "settings/page_buttons.h"

#include "ui/colors.h"
#include "ui/line_button.h"
#include "ui/pill_button.h"

PillButton* smallLineButton(const QString& label, const Palette& pal, QWidget* parent)
{
    auto* button = new PillButton(TextStyle::system(12), {}, parent);
    LineButton{qColor(pal.ink), true, qColor(pal.hair)}.apply(*button);
    button->setLabel(label);
    return button;
}
