#include "ui/focused_wheel.h"

#include <QEvent>
#include <QWidget>

void FocusedWheel::guard(QWidget& field)
{
    // The wheel no longer gives the focus, so passing over a field never chooses it.
    field.setFocusPolicy(Qt::StrongFocus);
    field.installEventFilter(new FocusedWheel(&field));
}

bool FocusedWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
        return false;
    // Left unaccepted, the event travels on to the field's parents, the scroll area among them.
    event->ignore();
    return true;
}
