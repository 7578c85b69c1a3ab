/*
 * Makes an event row's button from its next action, whose tap either hands the action to onAct or
 * opens a menu of answers for onAnswer.
 */
#include "panel/row_action.h"

#include "panel/choice_menu.h"
#include "ui/colors.h"
#include "ui/plain_button.h"

namespace {

// Any other kind of action gets no button, so a new kind has to be listed here to show one.
bool hasButton(const NextAction& action)
{
    return action.is<NextAction::Join>() || action.is<NextAction::Leave>() || action.is<NextAction::Directions>()
        || action.is<NextAction::CallIn>() || action.is<NextAction::Answer>();
}

} // namespace

PlainButton* RowAction::make(QWidget* parent) const
{
    if (!hasButton(action))
        return nullptr;
    const bool answers = action.is<NextAction::Answer>();
    const QString words = answers ? QStringLiteral("Answer") : action.label();
    auto* button = new PlainButton({{words, TextStyle::system(12, QFont::DemiBold), qColor(phase.accent(pal))}}, parent);
    button->setAccessibleName(words);
    // Everything is captured by copy, so the button works after this RowAction is gone; button as
    // the context ends the connection with it.
    QObject::connect(button, &PlainButton::clicked, button, [act = onAct, answer = onAnswer, action = action, answers] {
        if (!answers) {
            act(action);
            return;
        }
        ChoiceMenu::pop({{QStringLiteral("Going"), [answer] { answer(QStringLiteral("accepted")); }},
                         {QStringLiteral("Maybe"), [answer] { answer(QStringLiteral("tentative")); }},
                         {QStringLiteral("No"), [answer] { answer(QStringLiteral("declined")); }}});
    });
    return button;
}
