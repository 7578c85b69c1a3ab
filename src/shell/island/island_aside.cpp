/*
 * Moves the island's progress between 0 and 1, by animation or at once, and announces each change.
 * set() starts a spring or a fade whose values pass through setProgress(), while pose() and set()
 * without animation go through jump(). Both ways stop a running animation first, so that just one
 * writes the progress at a time.
 */
#include "shell/island/island_aside.h"

#include "ui/spring_animation.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace {

// The spring the card steps aside on, and the fade that stands in for it with reduced motion.
constexpr qreal squeezeResponse = 0.42;
constexpr qreal squeezeDamping = 0.8;
constexpr int fadeMs = 200;

} // namespace

IslandAside::IslandAside(bool reduceMotion, QObject* parent)
    : QObject(parent)
    , reduceMotion_(reduceMotion)
{
}

void IslandAside::measured()
{
    if (onMeasure)
        onMeasure();
}

void IslandAside::set(bool aside, bool animated)
{
    // isAside_ holds the target, not the position, so a repeated call halfway leaves the running
    // animation alone, even with animated false.
    if (aside == isAside_)
        return;
    isAside_ = aside;
    const qreal target = aside ? 1 : 0;
    if (!animated) {
        jump(target);
        return;
    }
    if (running_)
        running_->stop();
    if (reduceMotion_) {
        auto* fade = new QVariantAnimation(this);
        // Starting from the current progress, a reversal at 0.4 goes back from 0.4 without a jump.
        fade->setStartValue(progress_);
        fade->setEndValue(target);
        fade->setDuration(fadeMs);
        fade->setEasingCurve(QEasingCurve::InOutCubic);
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setProgress(v.toReal()); });
        running_ = fade;
    } else {
        auto* squeeze = new SpringAnimation(progress_, target, squeezeResponse, squeezeDamping, this);
        connect(squeeze, &SpringAnimation::valueChanged, this, &IslandAside::setProgress);
        running_ = squeeze;
    }
    running_->start(QAbstractAnimation::DeleteWhenStopped);
}

void IslandAside::setOver(bool remove, bool action)
{
    if (remove == overRemove_ && action == overAction_)
        return;
    overRemove_ = remove;
    overAction_ = action;
    Q_EMIT overChanged();
}

void IslandAside::pose(qreal progress, bool overRemove, bool overAction)
{
    // A partial pose such as 0.5 counts as aside, so a later set() toward aside does nothing.
    isAside_ = progress > 0;
    setOver(overRemove, overAction);
    jump(progress);
}

void IslandAside::jump(qreal to)
{
    if (running_)
        running_->stop();
    setProgress(to);
}

void IslandAside::setProgress(qreal progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    Q_EMIT progressChanged(progress_);
}
