#pragma once

#include "panel/slide_host.h"
#include "platform/x11/pointer_device.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

class QWheelEvent;

// Turns a touchpad's wheel events into the host's scroll steps. X11 reports no gesture phases,
// no momentum and no scrolling direction, so a gesture begins at a touchpad step after a pause
// and ends 120 ms after its last step, and each device is looked up once for whether it is a
// touchpad, which way it scrolls and how far a step goes. A mouse's sideways scroll reaches the
// host as whole notches; its other wheel events pass on untouched.
class ScrollIntake final : public QObject {
    Q_OBJECT
public:
    using Track = std::function<bool(const SlideHost::Scroll&)>;
    using Describe = std::function<PointerDevice(const QPointingDevice*)>;
    static constexpr int pauseMs = 120;
    static constexpr int notchAngle = 120;

    explicit ScrollIntake(Track track, QObject* parent = nullptr, Describe describe = &PointerDevice::describe);

    // One wheel event, with whether it points inside the host; true when it was used and must
    // reach no other view.
    bool take(const QWheelEvent& event, bool inside);
    // Ends the gesture now, as the pause after its last step does.
    void end();
    [[nodiscard]] const QTimer& pause() const { return pause_; }

private:
    PointerDevice device(const QPointingDevice* device);
    bool notch(const QWheelEvent& event, bool inside);

    Track track_;
    Describe describe_;
    QHash<qint64, PointerDevice> devices_;
    QTimer pause_;
    bool active_ = false;
    bool lastInside_ = false;
    quint64 lastStamp_ = 0;
    int notchRest_ = 0; // a fine-stepping wheel's travel short of a notch, toward the next page
};
