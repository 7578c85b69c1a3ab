/*
 * Checks the curve of a spring through valueAt(), and the signal at the end of a run.
 */
#include "ui/spring_animation.h"

#include <gtest/gtest.h>

namespace {

TEST(SpringAnimation, StartsAtRestOvershootsALittleAndSettlesOnTheTarget)
{
    SpringAnimation squeeze(0, 1, 0.42, 0.8);
    EXPECT_DOUBLE_EQ(squeeze.valueAt(0), 0);
    EXPECT_NEAR(squeeze.duration(), 577, 2);
    qreal highest = 0;
    // Samples every 5 ms, as the peak's time is not known; the overshoot stays under 2 %.
    for (int ms = 0; ms <= squeeze.duration(); ms += 5)
        highest = std::max(highest, squeeze.valueAt(ms / 1000.0));
    EXPECT_GT(highest, 1.0);
    EXPECT_LT(highest, 1.02);
    EXPECT_NEAR(squeeze.valueAt(squeeze.duration() / 1000.0), 1, 0.002);

    SpringAnimation back(1, 0, 0.42, 0.8);
    // Starts at a value the spring does not end on, so the 0 must come from the signal. It is
    // exact, while valueAt() at the end is only near its target.
    qreal last = -1;
    QObject::connect(&back, &SpringAnimation::valueChanged, [&](qreal v) { last = v; });
    back.setCurrentTime(back.duration());
    EXPECT_EQ(last, 0);
}

} // namespace
