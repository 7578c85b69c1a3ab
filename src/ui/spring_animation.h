#pragma once

#include <QAbstractAnimation>

// A value moving from one number to another like a damped spring released at rest: `response`
// is the period of the undamped spring in seconds, `damping` the damping fraction (1 = no
// overshoot). The animation ends once the remaining swing is below a thousandth of the
// distance, on exactly the target value.
class SpringAnimation final : public QAbstractAnimation {
    Q_OBJECT
public:
    SpringAnimation(qreal from, qreal to, qreal response, qreal damping, QObject* parent = nullptr);

    [[nodiscard]] int duration() const override;
    // The spring's position `seconds` after its release.
    [[nodiscard]] qreal valueAt(qreal seconds) const;

Q_SIGNALS:
    void valueChanged(qreal value);

protected:
    void updateCurrentTime(int currentTime) override;

private:
    qreal from_;
    qreal to_;
    qreal omega_;
    qreal damping_;
};
