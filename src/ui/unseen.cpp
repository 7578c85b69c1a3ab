/*
 * Shows a window without disturbing the desktop, and switches its mouse handling in Qt and in the
 * X11 window together.
 */
#include "ui/unseen.h"

#include "platform/x11/x11_window.h"

#include <QWidget>
#include <QWindow>

namespace Unseen {

namespace {

constexpr QPoint offScreen {-30000, -30000};

} // namespace

void show(QWidget& window)
{
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setWindowOpacity(0);
    window.move(offScreen);
    window.show();
    window.raise();
    // Comes after show(), which creates the native window: without a handle the X11 half is
    // skipped.
    takeMouse(window, false);
}

void takeMouse(QWidget& window, bool takes)
{
    window.setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
    if (QWindow* handle = window.windowHandle())
        X11Window::setClickThrough(*handle, !takes);
}

} // namespace Unseen
