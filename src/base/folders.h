#pragma once

#include <QString>

// Where Kelvoy keeps its files. Each folder is created (private) on first use.
namespace Folders {

// The application's own data: the events cache, the change file, the log.
// "$XDG_DATA_HOME/Kelvoy", or "Kelvoy Debug" for a debug build so it never touches real data.
QString appSupport();
// Shared with the widget program: the snapshot file. "$XDG_DATA_HOME/Kelvoy/shared".
QString appGroup();
// Settings and the user's Google client file: "$XDG_CONFIG_HOME/Kelvoy".
QString config();
// Where an installed Kelvoy keeps read-only data ("share/kelvoy"): empty when not installed.
QString installedData();

} // namespace Folders
