#pragma once

#include <QString>

// Whether the desktop asks programs to move less: GNOME with its animations switched off, or
// KDE with its animation speed set to instant. Read when asked, so a change holds from the
// next island on.
namespace ReduceMotion {

bool enabled();

// The two settings as the desktops store them: GNOME's "enable-animations" as gsettings prints
// it, and KDE's kdeglobals file.
bool fromGnome(const QString& enableAnimations);
bool fromKdeGlobals(const QString& path);

} // namespace ReduceMotion
