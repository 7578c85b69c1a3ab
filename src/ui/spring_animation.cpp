/*
 * Computes the spring's position from elapsed time alone, so no state carries over between ticks
 * and a skipped tick does no harm.
 */
#include "ui/spring_animation.h"

#include <QtMath>

#include <cmath>

namespace {

// The part of the distance still to go at which the spring counts as settled.
constexpr qreal settled = 0.001;

} // namespace

SpringAnimation::SpringAnimation(qreal from, qreal to, qreal response, qreal damping, QObject* parent)
    : QAbstractAnimation(parent)
    , from_(from)
    , to_(to)
    , omega_(2 * M_PI / response)
    , damping_(damping)
{
}

int SpringAnimation::duration() const
{
    // Solves exp(-damping * omega * t) = settled for t, in milliseconds: a response of 0.5 s with
    // damping 1 gives 550. Both must be above zero.
    return int(std::ceil(1000 * std::log(1 / settled) / (damping_ * omega_)));
}

qreal SpringAnimation::valueAt(qreal seconds) const
{
    const qreal decay = std::exp(-damping_ * omega_ * seconds);
    // At damping 1 omegaD would be 0, and the swing below divides by it.
    if (damping_ >= 1)
        return to_ + (from_ - to_) * decay * (1 + omega_ * seconds);
    const qreal omegaD = omega_ * std::sqrt(1 - damping_ * damping_);
    const qreal swing = std::cos(omegaD * seconds) + damping_ * omega_ / omegaD * std::sin(omegaD * seconds);
    return to_ + (from_ - to_) * decay * swing;
}

void SpringAnimation::updateCurrentTime(int currentTime)
{
    // The decay never quite reaches zero, so the end emits the target itself.
    Q_EMIT valueChanged(currentTime >= duration() ? to_ : valueAt(currentTime / 1000.0));
}
