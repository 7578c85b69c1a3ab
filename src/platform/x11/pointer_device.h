#pragma once

#include <QtGlobal>

class QPointingDevice;

// What the scroll intake needs to know of the device a wheel event came from. X11 tells
// neither a touchpad's scroll phases nor its scrolling direction, so these are read from the
// device's XInput properties as libinput sets them.
struct PointerDevice {
    bool touchpad = false;  // it has libinput's tapping property
    bool natural = false;   // libinput's natural scrolling is on
    qreal increment = 15;   // the device's scroll increment: points per 120ths of angle delta × 120

    // The device as the X server describes it; not a touchpad where there is no X11 (the
    // offscreen platform, Wayland) or no such device.
    static PointerDevice describe(const QPointingDevice* device);
};
