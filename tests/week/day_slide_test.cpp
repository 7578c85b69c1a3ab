/*
 * Drives a day slide through drags, releases and single steps, and checks which whole-day moves it
 * commits. A gesture goes through follow() with its total travel and then release() with its last
 * speed, which starts a settle animation; the commit comes when that animation ends. The helper
 * runs the animation to its end by hand, so nothing waits for real time. Negative travel leads to
 * later days, and an unmeasured slide counts 160 points to a day. The last test feeds the same
 * path from wheel events through the page host.
 */
#include "panel/scroll_intake.h"
#include "panel/slide_host.h"
#include "platform/motion/reduce_motion.h"
#include "week/day_slide.h"
#include "week/sliding.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointingDevice>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// A slide whose commits are counted, landed at once instead of over its animation.
struct Slide {
    DaySlide slide;
    std::vector<int> commits;
    Slide()
    {
        // The callback holds this struct's address, so a Slide has to stay where it was made: a
        // copy would still count into the first one's list.
        slide.commit = [this](int n) { commits.push_back(n); };
    }
    void land()
    {
        // Jumping to the full duration ends the animation within this call, commit included. A
        // slide that is not settling is left as it is.
        QVariantAnimation& settle = slide.settle();
        if (settle.state() == QAbstractAnimation::Running)
            settle.setCurrentTime(settle.duration());
    }
};

TEST(DaySlide, LandsOnTheNearestWholeDayOfWhereTheFingersWouldGo)
{
    struct Row {
        const char* name;
        double drag;
        double velocity;
        std::vector<int> commits;
    };
    // Rest points lie at multiples of 160. A drag of -100 at speed -2 ends nearest to -160, one
    // day on. -400 is exactly halfway between -320 and -480, and its speed tips it to three days.
    // The flick travels just 40 points, so its speed has to carry it past the halfway mark at 80.
    const std::vector<Row> rows {
        { "a day on", -100, -2, { 1 } },
        { "springs back", -60, -1, {} },
        { "three days on", -400, -3, { 3 } },
        { "a flick", -40, -14, { 1 } },
        { "never past a week", -300, -90, { 7 } },
        { "two days back", 250, 4, { -2 } },
        { "halfway goes to the smaller day: back", -80, 0, {} },
        { "halfway goes to the smaller day: a day back", 80, 0, { -1 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Slide s;
        s.slide.follow(row.drag);
        EXPECT_EQ(s.slide.reach(), DaySlide::reachDays);
        s.slide.release(row.velocity);
        EXPECT_TRUE(s.slide.landing());
        s.land();
        EXPECT_EQ(s.commits, row.commits);
        EXPECT_EQ(s.slide.reach(), 0);
        EXPECT_EQ(s.slide.offset().x(), 0);
        EXPECT_FALSE(s.slide.landing());
    }
}

TEST(DaySlide, LandsAtOnceWithReducedMotion)
{
    // The pin has to be in place when release() runs, and is lifted straight after so that it does
    // not outlast this test.
    ReduceMotion::pin(true);
    Slide s;
    s.slide.follow(-100);
    s.slide.release(-2);
    ReduceMotion::pin(std::nullopt);
    EXPECT_FALSE(s.slide.landing());
    EXPECT_EQ(s.commits, std::vector<int>{ 1 });
    EXPECT_EQ(s.slide.reach(), 0);
    EXPECT_EQ(s.slide.offset().x(), 0);
}

TEST(DaySlide, StepsByWholeDaysWithoutAGesture)
{
    for (const int days : { 1, -1, 3 }) {
        SCOPED_TRACE(days);
        Slide s;
        s.slide.step(days);
        EXPECT_TRUE(s.slide.landing());
        EXPECT_EQ(s.slide.reach(), DaySlide::reachDays);
        // The content moves against the step: going three days on settles at minus the edge of day
        // 3.
        EXPECT_EQ(s.slide.settle().endValue().toDouble(), -s.slide.edge(days));
        s.land();
        EXPECT_EQ(s.commits, std::vector<int>{ days });
        EXPECT_EQ(s.slide.offset().x(), 0);
    }
    // The second step comes while the first still settles and is dropped: the commits hold a
    // single 1, not two of them and not a 2.
    Slide busy;
    busy.slide.step(1);
    busy.slide.step(1);
    busy.land();
    EXPECT_EQ(busy.commits, std::vector<int>{ 1 }) << "a step while settling waits for none";
}

TEST(DaySlide, FollowsOneToOneInsideAWeekAndAQuarterBeyond)
{
    Slide s;
    s.slide.follow(-500);
    EXPECT_EQ(s.slide.offset().x(), -500);
    s.slide.follow(-1320);
    // Past seven days of 160, which is 1120 points, a quarter of the travel counts: 1320 is 200
    // too far, so the offset is 1120 + 50 = 1170.
    EXPECT_DOUBLE_EQ(s.slide.offset().x(), -1170);
    s.slide.follow(1320);
    EXPECT_DOUBLE_EQ(s.slide.offset().x(), 1170);
}

TEST(DaySlide, SettlesFasterOverShortDistances)
{
    EXPECT_DOUBLE_EQ(DaySlide::settleSeconds(160), 0.18);
    EXPECT_DOUBLE_EQ(DaySlide::settleSeconds(-480), 0.3);
    EXPECT_DOUBLE_EQ(DaySlide::settleSeconds(1120), 0.34);
    Slide s;
    s.slide.follow(-160);
    s.slide.release(-16); // to -320: 160 points on
    EXPECT_EQ(s.slide.settle().duration(), 180);
    EXPECT_EQ(s.slide.settle().endValue().toDouble(), -320);
}

TEST(DaySlide, IgnoresAReleaseAtRestAndStepsWhileSettling)
{
    Slide s;
    // No follow() came before, so there is no gesture to release and nothing starts to settle.
    s.slide.release(-20);
    EXPECT_FALSE(s.slide.landing());
    EXPECT_EQ(s.slide.reach(), 0);

    s.slide.follow(-100);
    s.slide.release(-2);
    s.slide.follow(-900);
    s.slide.release(-50);
    EXPECT_EQ(s.slide.settle().endValue().toDouble(), -160) << "the first release still lands";
    s.land();
    EXPECT_EQ(s.commits, std::vector<int> { 1 });
}

TEST(DaySlide, MeasuresOnlyAStripLayout)
{
    WeekLayout::Input input;
    input.weekStart = Date::fromQDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    input.now = input.weekStart + 2 * 86'400 + 10 * 3600;
    input.size = QSizeF(1240, 760);
    const auto week = std::make_shared<const WeekLayout>(input);

    Slide s;
    s.slide.measure(*week, false);
    EXPECT_TRUE(s.slide.edges.empty());
    EXPECT_FALSE(s.slide.heldHours);

    input.strip = WeekLayout::Strip { 7, 7, week };
    const WeekLayout strip(input);
    s.slide.measure(strip, true);
    ASSERT_TRUE(s.slide.heldHours);
    EXPECT_EQ(s.slide.heldHours->lower, strip.startHour);
    EXPECT_EQ(s.slide.heldHours->upper, strip.endHour);
    EXPECT_TRUE(s.slide.heldFold);
    EXPECT_EQ(s.slide.edges.size(), size_t(strip.columns.size()));
    EXPECT_EQ(s.slide.edge(0), 0);
    // Edges are distances from the first visible day, whose own edge is 0. The strip's first
    // column is seven days before it, so that edge is negative.
    EXPECT_DOUBLE_EQ(s.slide.edge(-7), strip.columns[0].x - strip.lead);
    EXPECT_DOUBLE_EQ(s.slide.edge(2), strip.columns[strip.visible.lower + 2].x - strip.lead);
}

TEST(Sliding, ShiftsByTheOffsetAndMasksTheHourMargin)
{
    DayOffset offset;
    offset.setX(-30);
    const Sliding masked { offset, true, 1100, 1240, 48 };
    // The shift is the offset less the lead: -30 - 1100 = -1130. The masked window starts 4 points
    // before the 48 point margin, at 44, and keeps the remaining 1240 - 44 = 1196.
    EXPECT_EQ(masked.shift(), -1130);
    EXPECT_EQ(masked.window(100), QRectF(44, 0, 1196, 100));
    const Sliding still { DayOffset::still(), false, 0, 1240, 48 };
    EXPECT_EQ(still.shift(), 0);
    EXPECT_EQ(still.window(100), QRectF(0, 0, 1240, 100));
}

// Wheel steps without phases, as a touchpad gives them under X11, reach the slide through the
// page host: the host reports the travel, and the pause after the last step lands the slide.
TEST(DaySlide, LandsFromPhaselessTouchpadSteps)
{
    Slide s;
    SlideHost host([](int) { return new QWidget; });
    host.resize(1240, 760);
    host.slides = [] { return true; };
    host.slid = [&](qreal total) { s.slide.follow(total); };
    host.slidEnd = [&](qreal last) { s.slide.release(last); };
    ScrollIntake intake([&](const SlideHost::Scroll& step) { return host.track(step); }, nullptr,
                        [](const QPointingDevice*) { return PointerDevice { true, true, 15 }; });
    const QPointingDevice pad(QStringLiteral("pad"), 11, QInputDevice::DeviceType::TouchPad,
                              QPointingDevice::PointerType::Generic, QInputDevice::Capability::Scroll, 1, 0);
    ulong stamp = 1000;
    for (int i = 0; i < 8; ++i) {
        // 120ths of a notch × 15 points: 20 points to the left each, natural scrolling.
        QWheelEvent wheel(QPointF(300, 300), QPointF(300, 300), QPoint(), QPoint(-160, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &pad);
        wheel.setTimestamp(stamp += 16);
        EXPECT_TRUE(intake.take(wheel, true));
    }
    EXPECT_EQ(s.slide.reach(), DaySlide::reachDays);
    EXPECT_DOUBLE_EQ(s.slide.offset().x(), -160);
    intake.end();
    EXPECT_TRUE(s.slide.landing());
    s.land();
    // Eight steps of 20 points stop at -160, one day on; the speed of the last step carries the
    // landing to the next day, -320.
    EXPECT_EQ(s.commits, std::vector<int> { 2 });
}

} // namespace
