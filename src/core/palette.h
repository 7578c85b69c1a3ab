#pragma once

#include "base/date.h"
#include "base/defaults.h"
#include "core/ink.h"
#include "core/rgb.h"

#include <functional>

// One look: the colours every surface is drawn in, by day or by night.
struct Palette {
    Rgb paper;
    Rgb ink;
    Rgb quiet;
    Rgb hair;
    bool isNight = false;

    static const Palette day;
    static const Palette night;

    // The look for a moment by the "nightLook" setting: "never" is always day, "system" follows
    // the desktop's dark style, anything else ("sunset") is night from 40 minutes after sunset
    // until 30 minutes before sunrise.
    static Palette at(Date date, const Defaults& defaults = Defaults::standard());
    // The sun's rule for night: from 40 minutes after sunset until 30 minutes before sunrise.
    static bool nightBySun(Date date);

    // How the desktop's dark style is read; the views install their toolkit's answer. Until then
    // the desktop counts as light.
    static void setSystemIsDark(std::function<bool()> probe);

    bool operator==(const Palette&) const = default;
};
