/*
 * Feeds hand-built wheel events into ScrollIntake and records the steps it hands to its host
 * callback. From a touchpad the steps form a gesture, opened by the first event and closed by a
 * gap of more than 120 ms or by end(); from a mouse, sideways turning is counted in whole notches
 * of 120 units and makes no gesture. take's result tells whether the event was used, and for a
 * step that is handed on it is the host's own answer. Gaps are judged by the events' stamps, so
 * nothing here waits.
 */
#include "panel/scroll_intake.h"

#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QWheelEvent>

#include <memory>

namespace {

using Scroll = SlideHost::Scroll;

// Stand-ins for the X server's devices, by XInput id.
constexpr qint64 touchpadId = 11;
constexpr qint64 naturalPadId = 12;
constexpr qint64 mouseId = 9;

std::unique_ptr<QPointingDevice> standIn(qint64 id, QInputDevice::DeviceType type)
{
    return std::make_unique<QPointingDevice>(QStringLiteral("stand-in %1").arg(id), id, type,
                                             QPointingDevice::PointerType::Generic, QInputDevice::Capability::Scroll,
                                             1, 0);
}

// The callbacks capture this, so an Intake must stay where it was built, and the members they
// write are declared before intake.
struct Intake {
    std::vector<Scroll> steps;
    QMap<qint64, int> lookups;
    bool answer = true;
    ScrollIntake intake {
        [this](const Scroll& step) {
            steps.push_back(step);
            return answer;
        },
        nullptr,
        [this](const QPointingDevice* device) {
            ++lookups[device->systemId()];
            switch (device->systemId()) {
            // The second flag is natural scrolling and the last number the distance for a notch of
            // 120 units: 120 units become 15 points on this pad, and 60 units also become 15 on
            // the next, which has 30.
            case touchpadId: return PointerDevice { true, false, 15 };
            case naturalPadId: return PointerDevice { true, true, 30 };
            default: return PointerDevice {};
            }
        },
    };

    bool wheel(const QPointingDevice& device, QPoint angle, ulong stamp, bool inside = true,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The pixel delta is empty and no scroll phase is given, so the intake has only angles and
        // stamps to work from.
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &device);
        event.setTimestamp(stamp);
        return intake.take(event, inside);
    }
};

TEST(ScrollIntake, MakesGesturesOfATouchpadsStepsAndPauses)
{
    const auto pad = standIn(touchpadId, QInputDevice::DeviceType::TouchPad);
    Intake in;
    EXPECT_TRUE(in.wheel(*pad, QPoint(120, 0), 1000));
    EXPECT_TRUE(in.intake.pause().isActive());
    EXPECT_EQ(in.intake.pause().interval(), 120);
    in.wheel(*pad, QPoint(-40, 8), 1100);
    in.wheel(*pad, QPoint(0, 0), 1220); // exactly 120 ms later: the same gesture
    ASSERT_EQ(in.steps.size(), 3u);
    EXPECT_TRUE(in.steps[0].began);
    EXPECT_FALSE(in.steps[1].began);
    EXPECT_FALSE(in.steps[2].began);
    // Traditional scrolling moves against the fingers: a step to the left is the fingers' right.
    EXPECT_DOUBLE_EQ(in.steps[0].dx, -15);
    // -40 units at 15 points for 120 make -5, and the sign turns to give 5; the 8 vertical units
    // make 1 at the same rate, with either sign accepted.
    EXPECT_DOUBLE_EQ(in.steps[1].dx, 5);
    EXPECT_DOUBLE_EQ(std::abs(in.steps[1].dy), 1);

    // One event brings two steps: the old gesture's end, still inside, and then the new one's
    // start outside.
    in.wheel(*pad, QPoint(120, 0), 1341, false); // 121 ms later: a new gesture
    ASSERT_EQ(in.steps.size(), 5u);
    EXPECT_TRUE(in.steps[3].ended);
    EXPECT_TRUE(in.steps[3].inside) << "the end is where the gesture last was";
    EXPECT_TRUE(in.steps[4].began);
    EXPECT_FALSE(in.steps[4].inside);

    in.intake.end(); // the pause timer's turn
    ASSERT_EQ(in.steps.size(), 6u);
    EXPECT_TRUE(in.steps[5].ended);
    EXPECT_EQ(in.steps[5].dx, 0);
    EXPECT_FALSE(in.intake.pause().isActive());
    in.intake.end();
    EXPECT_EQ(in.steps.size(), 6u) << "a gesture ends once";
    EXPECT_EQ(in.lookups.value(touchpadId), 1) << "each device is looked up once";
}

TEST(ScrollIntake, FollowsTheFingersOnANaturalScrollingTouchpadAndPassesOtherWheelsOn)
{
    const auto natural = standIn(naturalPadId, QInputDevice::DeviceType::TouchPad);
    const auto mouse = standIn(mouseId, QInputDevice::DeviceType::Mouse);
    Intake in;
    in.answer = false;
    EXPECT_FALSE(in.wheel(*natural, QPoint(-60, 0), 10)) << "the host's answer decides";
    ASSERT_EQ(in.steps.size(), 1u);
    EXPECT_DOUBLE_EQ(in.steps[0].dx, -15) << "half a notch at 30 points a notch, with the fingers";

    // end() adds a closing step of its own, so the list is cleared after it and not before.
    in.intake.end();
    in.steps.clear();
    EXPECT_FALSE(in.wheel(*mouse, QPoint(0, -120), 20));
    EXPECT_FALSE(in.wheel(*mouse, QPoint(0, 120), 30, true, Qt::ControlModifier));
    EXPECT_TRUE(in.steps.empty());
    EXPECT_FALSE(in.intake.pause().isActive());
    EXPECT_EQ(in.lookups.value(mouseId), 1);
}

TEST(ScrollIntake, AMousesSidewaysScrollTurnsAPageANotch)
{
    const auto mouse = standIn(mouseId, QInputDevice::DeviceType::Mouse);
    struct Case {
        const char* name;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        int notches;
    };
    const QList<Case> cases{
        {"the wheel tilted right (button 7)", QPoint(-120, 0), Qt::NoModifier, 1},
        {"the wheel tilted left (button 6)", QPoint(120, 0), Qt::NoModifier, -1},
        {"Shift and the wheel down", QPoint(0, -120), Qt::ShiftModifier, 1},
        {"Shift and the wheel up", QPoint(0, 120), Qt::ShiftModifier, -1},
        {"two notches at once", QPoint(-240, 0), Qt::NoModifier, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh intake per case, since a part of a notch left from one would count toward the
        // next.
        Intake in;
        EXPECT_TRUE(in.wheel(*mouse, c.angle, 100, true, c.modifiers));
        ASSERT_EQ(in.steps.size(), 1u);
        EXPECT_EQ(in.steps[0].notches, c.notches);
        EXPECT_TRUE(in.steps[0].inside);
        EXPECT_FALSE(in.steps[0].began || in.steps[0].ended) << "a notch is no gesture";
        EXPECT_FALSE(in.intake.pause().isActive());
    }
    Intake fine;
    EXPECT_TRUE(fine.wheel(*mouse, QPoint(-60, 0), 100)) << "half a notch is kept, not passed on";
    EXPECT_TRUE(fine.steps.empty());
    EXPECT_TRUE(fine.wheel(*mouse, QPoint(-60, 0), 110));
    ASSERT_EQ(fine.steps.size(), 1u);
    EXPECT_EQ(fine.steps[0].notches, 1);
    fine.wheel(*mouse, QPoint(-60, 0), 120);
    // The 60 back drops the -60 held before it, and the full -120 further down drops the 60 in
    // turn, so it counts as a whole notch instead of leaving -60.
    fine.wheel(*mouse, QPoint(60, 0), 130);
    EXPECT_EQ(fine.steps.size(), 1u) << "a turn back starts its notch afresh";
    fine.answer = false;
    EXPECT_FALSE(fine.wheel(*mouse, QPoint(-120, 0), 140, false)) << "the host's answer decides";
    EXPECT_FALSE(fine.steps.back().inside);
}

} // namespace
