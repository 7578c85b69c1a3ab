#pragma once

#include <QString>

#include <optional>

// Whether the desktop asks programs to move less: GNOME with its animations switched off, or
// KDE with its animation speed set to instant.
namespace ReduceMotion {

// Reads the setting now; asking gsettings may take up to a second.
bool enabled();
// The setting as last read, at once: each call also starts a new read on a worker thread (one
// at a time), so the GUI thread never waits and a change holds from the next call after it.
// Full motion until the first read is done.
bool current();
// Holds `current` at a value (tests, pictures, a film of the motion); none follows the desktop.
void pin(std::optional<bool> reduced);

// The two settings as the desktops store them: GNOME's "enable-animations" as gsettings prints
// it, and KDE's kdeglobals file.
bool fromGnome(const QString& enableAnimations);
bool fromKdeGlobals(const QString& path);

} // namespace ReduceMotion
