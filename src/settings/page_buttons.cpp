/*
 * Makes the settings pages' buttons: each function creates a `PillButton`, applies a style to it,
 * sets the label and returns it. With a null parent the caller must place it in a layout or delete
 * it.
 */
#include "settings/page_buttons.h"

#include "core/sky.h"
#include "ui/colors.h"
#include "ui/fill_button.h"
#include "ui/line_button.h"
#include "ui/pill_button.h"

PillButton* smallLineButton(const QString& label, const Palette& pal, QWidget* parent)
{
    auto* button = new PillButton(TextStyle::system(12), {}, parent);
    LineButton{qColor(pal.ink), true, qColor(pal.hair)}.apply(*button);
    button->setLabel(label);
    return button;
}

PillButton* phaseButton(const QString& label, Date now, bool small, QWidget* parent)
{
    // The phase is worked out once from `now`, so the fill doesn't follow the clock; a later phase
    // needs a new button.
    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(now), Sky::sunTimes(now));
    auto* button = new PillButton(TextStyle::system(small ? 12 : 13), {}, parent);
    FillButton{qColor(phase), small, inkOn(phase)}.apply(*button);
    button->setLabel(label);
    return button;
}

PillButton* showFolderButton(const Palette& pal, QWidget* parent)
{
    PillButton* button = smallLineButton(QStringLiteral("Show Calendar Folder"), pal, parent);
    button->setToolTip(QStringLiteral("Sync Google or any CalDAV account into this folder; Kelvoy reads it from there."));
    return button;
}
