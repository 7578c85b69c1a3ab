#pragma once

// The desktop's own settings pages Kelvoy points the user to. Each opens where the running
// desktop is known (GNOME, KDE) and otherwise writes a log line saying where to look.
namespace DesktopSettings {

// Whether the desktop lets programs know the location.
void openLocation();
// Which programs may show notifications.
void openNotifications();

} // namespace DesktopSettings
