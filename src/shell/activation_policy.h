#pragma once

// How Kelvoy shows itself: "regular" windows have task-bar entries; an "accessory" program keeps
// its windows out of the task bar and lives in the tray. Windows follow it each time they show.
class QWidget;

enum class ActivationPolicy { regular, accessory };

namespace Activation {

[[nodiscard]] ActivationPolicy policy();
// Sets the policy and applies it to every window shown now.
void setPolicy(ActivationPolicy policy);
// Applies the policy to a window that has just been shown.
void dress(QWidget& window);
// Screenshot mode is always an accessory; otherwise the Dock-icon setting decides.
[[nodiscard]] ActivationPolicy forLaunch(bool screenshotMode, bool showInDock);

} // namespace Activation
