#pragma once

#include <QObject>

// The horizontal offset of the content that slides with the days, in its own object so that a
// step of the fingers repaints only what slides. Negative values bring later days into view.
class DayOffset final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The offset of pages drawn without a day slide; it stays 0.
    static const DayOffset& still();

    [[nodiscard]] double x() const { return x_; }
    void setX(double x);

Q_SIGNALS:
    void xChanged(double x);

private:
    double x_ = 0;
};
