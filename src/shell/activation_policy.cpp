/*
 * Keeps one task-bar policy for the whole process and applies it to windows, both when it changes
 * and when a window is shown.
 */
#include "shell/activation_policy.h"

#include "platform/x11/x11_window.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace Activation {

namespace {
ActivationPolicy current = ActivationPolicy::regular;
} // namespace

ActivationPolicy policy()
{
    return current;
}

void setPolicy(ActivationPolicy policy)
{
    current = policy;
    // The policy is stored first because dress reads it; hidden windows get it when shown.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window)
            dress(*window);
    }
}

void dress(QWidget& window)
{
    // A widget has no QWindow before its native window is made, so an earlier call does nothing.
    if (QWindow* handle = window.windowHandle())
        X11Window::setSkipTaskbar(*handle, current == ActivationPolicy::accessory);
}

ActivationPolicy forLaunch(bool screenshotMode, bool showInDock)
{
    return !screenshotMode && showInDock ? ActivationPolicy::regular : ActivationPolicy::accessory;
}

} // namespace Activation
