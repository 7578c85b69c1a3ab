/*
 * Runs the widget as its own process: it takes the tile's size from the arguments, ties the window
 * to the desktop's style and enters the event loop.
 */
#include "platform/desktop/desktop_style.h"
#include "platform/x11/x11_connection.h"
#include "widget/extension/widget_window.h"

#include <QGuiApplication>

#include <cstdio>

// kelvoy-widget [--size small|medium|large]: the next event on the desktop.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kelvoy-widget"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvoy-widget"));

    WidgetSize size = WidgetSize::medium;
    const QStringList arguments = QGuiApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--size"));
    // A `--size` with nothing after it is passed over and the size stays medium; an unknown name
    // ends the program with status 2.
    if (at >= 0 && at + 1 < arguments.size()) {
        const auto chosen = WidgetSizes::fromName(arguments[at + 1]);
        if (!chosen) {
            std::fputs("kelvoy-widget: --size takes small, medium or large\n", stderr);
            return 2;
        }
        size = *chosen;
    }

    WidgetWindow::Services services;
    const DesktopStyle& style = DesktopStyle::shared();
    services.desktopIsDark = [&style] { return style.prefersDark(); };
    // Asked once: a compositor that starts or stops later does not change how this window draws
    // its corners.
    services.rounded = X11::compositorRuns();
    WidgetWindow window(size, std::move(services));
    QObject::connect(&style, &DesktopStyle::changed, &window, &WidgetWindow::showCurrent);
    window.show();
    return QGuiApplication::exec();
}
