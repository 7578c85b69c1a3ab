#pragma once

// How Kelvoy shows itself: "regular" windows have task-bar entries; an "accessory" program keeps
// its windows out of the task bar and lives in the tray. Windows read it when they are made.
enum class ActivationPolicy { regular, accessory };

namespace Activation {

[[nodiscard]] ActivationPolicy policy();
void setPolicy(ActivationPolicy policy);
// Screenshot mode is always an accessory; otherwise the Dock-icon setting decides.
[[nodiscard]] ActivationPolicy forLaunch(bool screenshotMode, bool showInDock);

} // namespace Activation
