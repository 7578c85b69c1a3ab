/*
 * Turns an event's next action into a pill button, whose colours follow from whether the action is
 * hot.
 */
#include "ui/action_button.h"

#include "ui/colors.h"
#include "ui/pill_button.h"

bool ActionButton::isHot(const NextAction& action)
{
    if (const auto* join = action.as<NextAction::Join>())
        return join->hot;
    if (const auto* leave = action.as<NextAction::Leave>())
        return leave->hot;
    return false;
}

QColor ActionButton::outlinedInk(const Sky::Phase& phase, const Palette& pal)
{
    return qColor(phase.accent(pal));
}

PillButton* ActionButton::make(QWidget* parent) const
{
    auto* button = new PillButton(TextStyle::system(13, QFont::DemiBold), QMarginsF(16, 6, 16, 6), parent);
    button->setLabel(action.label());
    const bool hot = isHot(action);
    button->setColors(hot ? qColor(phase) : QColor(Qt::transparent), hot ? inkOn(phase) : outlinedInk(phase, pal));
    button->setBorder(qColor(phase), 1.5);
    button->setPressLook(PillButton::PressLook::none);
    // Measured once the label and border are set, so the hint is that of the finished pill.
    button->setFixedSize(button->sizeHint());
    // The click keeps its own copy of `tap`, so the button goes on working after this ActionButton
    // is gone.
    QObject::connect(button, &QAbstractButton::clicked, button, [tap = tap] {
        if (tap)
            tap();
    });
    return button;
}
