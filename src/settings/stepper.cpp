#include "settings/stepper.h"

#include "ui/focused_wheel.h"

#include <QLineEdit>

#include <algorithm>

Stepper::Stepper(int value, int minimum, int maximum, int step, std::function<QString(int)> label, QWidget* parent)
    : QSpinBox(parent), label_(std::move(label))
{
    setRange(minimum, maximum);
    setSingleStep(step);
    setValue(value);
    lineEdit()->setReadOnly(true);
    // Wide enough for the longest sentence of its range, which need not be the last value's.
    int widest = 0;
    for (int v = minimum; v <= maximum; v += step)
        widest = std::max(widest, fontMetrics().horizontalAdvance(label_(v)));
    setMinimumWidth(widest + 40);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FocusedWheel::guard(*this);
}

QString Stepper::textFromValue(int value) const
{
    return label_(value);
}
