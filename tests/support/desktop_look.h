#pragma once

#include "base/defaults.h"
#include "core/palette.h"

// Kelvoy's look set to follow the desktop's style, which the test turns dark or light, for the
// life of the guard.
class DesktopLook {
public:
    DesktopLook()
    {
        Defaults::standard().setValue(QStringLiteral("nightLook"), QStringLiteral("system"));
        Palette::setSystemIsDark([this] { return dark; });
    }
    ~DesktopLook()
    {
        Palette::setSystemIsDark({});
        Defaults::standard().remove(QStringLiteral("nightLook"));
    }
    DesktopLook(const DesktopLook&) = delete;
    DesktopLook& operator=(const DesktopLook&) = delete;

    bool dark = false;
};
