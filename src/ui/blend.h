#pragma once

#include <QEasingCurve>
#include <QObject>

class QVariantAnimation;

// A view's way from a look it kept to its new one: a progress from 0 to 1 along an easing curve
// in a given time, which the view reads as it paints. When the desktop asks for less motion the
// progress is 1 at once.
class Blend final : public QObject {
    Q_OBJECT
public:
    explicit Blend(QEasingCurve curve = easeOut(), QObject* parent = nullptr);

    // Runs from 0 again over `seconds` (or ends at once with reduced motion).
    void start(double seconds);
    // Ends a running blend at once.
    void finish();
    // The eased progress: 1 at rest.
    [[nodiscard]] qreal progress() const { return progress_; }
    [[nodiscard]] bool running() const { return progress_ < 1; }
    // A value on the way from `from` to `to`.
    [[nodiscard]] qreal between(qreal from, qreal to) const { return from + (to - from) * progress_; }

    // The common ease-out: quick at first, slowing to rest.
    [[nodiscard]] static const QEasingCurve& easeOut();

Q_SIGNALS:
    // Each frame, the last at progress 1.
    void stepped();
    void finished();

private:
    void end();

    QVariantAnimation* run_;
    qreal progress_ = 1;
};
