#include "week/escape_watch.h"

#include <QCoreApplication>
#include <QKeyEvent>

EscapeWatch::~EscapeWatch()
{
    stop();
}

void EscapeWatch::start(std::function<void()> handler)
{
    stop();
    handler_ = std::move(handler);
    QCoreApplication::instance()->installEventFilter(this);
}

void EscapeWatch::stop()
{
    if (!handler_)
        return;
    handler_ = nullptr;
    QCoreApplication::instance()->removeEventFilter(this);
}

bool EscapeWatch::eventFilter(QObject* watched, QEvent* event)
{
    const bool escape = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
                        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (!escape || !handler_)
        return QObject::eventFilter(watched, event);
    // Taking the shortcut's turn keeps an Escape shortcut from firing; the press that follows
    // is the one that cancels.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        const std::function<void()> handler = handler_;
        handler();
    }
    return true;
}
