#pragma once

#include <QSpinBox>

#include <functional>

// An integer stepper whose field shows a sentence for its value ("5 min before"), changed only
// with its arrows.
class Stepper final : public QSpinBox {
    Q_OBJECT
public:
    Stepper(int value, int minimum, int maximum, int step, std::function<QString(int)> label,
            QWidget* parent = nullptr);

protected:
    [[nodiscard]] QString textFromValue(int value) const override;

private:
    std::function<QString(int)> label_;
};
