#pragma once

#include <QObject>

class QWidget;

// Cuts a see-through window to the pixels it draws while no compositor runs. Without one the X
// server draws the window's clear pixels black, so a rounded card would sit in a black square
// and a popover's arrow beside a black band; cut away, they show what lies under the window, as
// a compositor would. The window is cut again as it shows or resizes and as a compositor stops,
// and made whole again when one starts.
class DrawnShape final : public QObject {
    Q_OBJECT
public:
    // Follows the window for as long as it lives.
    explicit DrawnShape(QWidget& window);

    // The window's drawing changed its outline without a change of size.
    void redraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QWidget& window_;
    bool cut_ = false;
    bool resized_ = false;
};
