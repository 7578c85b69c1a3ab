#pragma once

#include <QObject>

class QWidget;

// A field that a wheel could turn (a stepper, a time field, a menu) turns with it only once the
// user has chosen the field by a click or Tab. A wheel meant for the page goes on to the page and
// scrolls it past the field, rather than changing the setting that happens to be under the
// pointer.
class FocusedWheel final : public QObject {
public:
    static void guard(QWidget& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
