#pragma once

#include "platform/motion/reduce_motion.h"
#include "ui/blend.h"

#include <QAbstractAnimation>
#include <QCoreApplication>

// Drives every Qt animation of the test by hand, so a test says how much time passes and looks
// at the frame then, whatever the machine's load; motion is pinned full or reduced meanwhile.
class AnimationClock final : public QAnimationDriver {
public:
    explicit AnimationClock(bool reduced = false)
    {
        ReduceMotion::pin(reduced);
        install();
    }
    ~AnimationClock() override
    {
        uninstall();
        ReduceMotion::pin(std::nullopt);
    }

    // Time since the animations last started running, as Qt's animation timer counts it.
    [[nodiscard]] qint64 elapsed() const override { return now_ - origin_; }

    // Lets `ms` milliseconds pass and draws the frame at that moment.
    void pass(int ms)
    {
        // Animations start through two queued calls; the frame before the time passes marks
        // their start.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        advance();
        now_ += ms;
        advance();
        QCoreApplication::processEvents();
    }

protected:
    void start() override
    {
        origin_ = now_;
        QAnimationDriver::start();
    }

private:
    qint64 now_ = 0;
    qint64 origin_ = 0;
};
