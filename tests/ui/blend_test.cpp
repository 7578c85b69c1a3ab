/*
 * Moves blends and widget fades along a clock that the test advances by hand, so progress and
 * opacity can be read at chosen moments. The clock exists before the blend or fade it times, and
 * its argument selects reduced motion, where the end state is reached at once. Fades are read
 * through the opacity effect on the widget.
 */
#include "support/animation_clock.h"
#include "ui/blend.h"
#include "ui/fade.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

namespace {

qreal opacityOf(const QWidget& widget)
{
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    // A widget without the effect paints at full strength, so its absence counts as 1.
    return effect ? effect->opacity() : 1;
}

TEST(Blend, EasesOutFromZeroToOneAndEndsOnce)
{
    AnimationClock clock;
    Blend blend;
    int finished = 0;
    QObject::connect(&blend, &Blend::finished, [&] { ++finished; });
    blend.start(0.2);
    EXPECT_EQ(blend.progress(), 0);
    EXPECT_TRUE(blend.running());
    // 50 ms of a 0.2 s blend is a quarter of the time; the passes add up to 250 ms, beyond its
    // end.
    clock.pass(50);
    const qreal quarter = blend.progress();
    EXPECT_GT(quarter, 0.25) << "an ease-out covers more than its share of the way early on";
    EXPECT_LT(quarter, 1);
    clock.pass(50);
    EXPECT_GT(blend.progress(), quarter);
    EXPECT_DOUBLE_EQ(blend.between(10, 20), 10 + 10 * blend.progress());
    clock.pass(150);
    EXPECT_EQ(blend.progress(), 1);
    EXPECT_FALSE(blend.running());
    EXPECT_EQ(finished, 1);
}

TEST(Blend, WithReducedMotionEndsAtOnce)
{
    AnimationClock clock(true);
    Blend blend;
    int finished = 0;
    // Connected before start(), because with reduced motion the signal has already come when
    // start() returns.
    QObject::connect(&blend, &Blend::finished, [&] { ++finished; });
    blend.start(0.2);
    EXPECT_EQ(blend.progress(), 1);
    EXPECT_EQ(finished, 1);
}

TEST(Fade, WidgetsComeAndGoByDegreesOrAtOnce)
{
    for (const bool reduced : { false, true }) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        AnimationClock clock(reduced);
        QWidget parent;
        auto* coming = new QWidget(&parent);
        coming->hide();
        Fade::in(coming, 0.2);
        EXPECT_TRUE(coming->isVisibleTo(&parent));
        EXPECT_EQ(opacityOf(*coming), reduced ? 1 : 0);
        clock.pass(100);
        if (!reduced) {
            EXPECT_GT(opacityOf(*coming), 0);
            EXPECT_LT(opacityOf(*coming), 1);
        }
        clock.pass(150);
        EXPECT_EQ(opacityOf(*coming), 1);
        EXPECT_FALSE(coming->graphicsEffect()) << "a whole widget paints without the effect";

        // The QPointer turns null when the widget is destroyed, which shows that fading out also
        // deletes it.
        QPointer<QWidget> going = coming;
        Fade::out(coming, 0.3);
        EXPECT_TRUE(coming->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(coming->isHidden(), reduced);
        clock.pass(150);
        if (!reduced) {
            ASSERT_TRUE(going);
            EXPECT_GT(opacityOf(*going), 0);
            EXPECT_LT(opacityOf(*going), 1);
        }
        clock.pass(200);
        // No event loop runs here, so a deletion left to deleteLater() has to be delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(going);
    }
}

} // namespace
