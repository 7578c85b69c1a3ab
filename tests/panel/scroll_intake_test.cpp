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
            case touchpadId: return PointerDevice { true, false, 15 };
            case naturalPadId: return PointerDevice { true, true, 30 };
            default: return PointerDevice {};
            }
        },
    };

    bool wheel(const QPointingDevice& device, QPoint angle, ulong stamp, bool inside = true)
    {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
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
    EXPECT_DOUBLE_EQ(in.steps[1].dx, 5);
    EXPECT_DOUBLE_EQ(std::abs(in.steps[1].dy), 1);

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

    in.intake.end();
    in.steps.clear();
    EXPECT_FALSE(in.wheel(*mouse, QPoint(0, -120), 20));
    EXPECT_FALSE(in.wheel(*mouse, QPoint(120, 0), 30));
    EXPECT_TRUE(in.steps.empty());
    EXPECT_FALSE(in.intake.pause().isActive());
    EXPECT_EQ(in.lookups.value(mouseId), 1);
}

} // namespace
