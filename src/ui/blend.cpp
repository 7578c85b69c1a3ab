/*
 * Drives a progress value with a Qt animation and signals each step. A run that completes, is cut
 * short by finish() or is skipped for reduced motion goes through end(), so listeners get a last
 * step at 1 and then finished().
 */
#include "ui/blend.h"

#include "platform/motion/reduce_motion.h"

#include <QPointF>
#include <QVariantAnimation>

#include <cmath>

Blend::Blend(QEasingCurve curve, QObject* parent)
    : QObject(parent)
    , run_(new QVariantAnimation(this))
{
    run_->setStartValue(0.0);
    run_->setEndValue(1.0);
    run_->setEasingCurve(curve);
    connect(run_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = std::min<qreal>(v.toReal(), 1);
        Q_EMIT stepped();
    });
    connect(run_, &QVariantAnimation::finished, this, &Blend::end);
}

// With reduced motion both signals are sent before this returns, so listeners must be connected by
// then.
void Blend::start(double seconds)
{
    run_->stop();
    if (ReduceMotion::current()) {
        end();
        return;
    }
    progress_ = 0;
    // At least one millisecond: 0.25 seconds gives 250, and 0 gives 1.
    run_->setDuration(std::max(1, int(std::lround(seconds * 1000))));
    run_->start();
}

void Blend::finish()
{
    if (!running())
        return;
    run_->stop();
    end();
}

void Blend::end()
{
    progress_ = 1;
    Q_EMIT stepped();
    Q_EMIT finished();
}

const QEasingCurve& Blend::easeOut()
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}
