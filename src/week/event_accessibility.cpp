/*
 * Builds the accessible button for an event cell, whose press opens the event and whose extra
 * action depends on the event's next action.
 */
#include "week/event_accessibility.h"

std::optional<QString> EventAccessibility::actionName(const NextAction& act)
{
    if (act.is<NextAction::None>())
        return std::nullopt;
    if (act.is<NextAction::Open>())
        return QStringLiteral("Open link");
    return act.label();
}

PaintedCells::Cell EventAccessibility::cell(QString id, QRectF rect) const
{
    PaintedCells::Cell c;
    c.id = std::move(id);
    c.role = QAccessible::Button;
    c.label = label;
    c.rect = rect;
    c.press = open;
    c.actionName = actionName(act);
    // The callback is attached only together with a name, so no nameless action is offered.
    if (c.actionName)
        c.action = perform;
    return c;
}
