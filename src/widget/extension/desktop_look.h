#pragma once

// What the desktop says about how the widget's tile can be drawn.
namespace DesktopLook {

// A compositing manager runs, so a window can be see-through at its corners.
bool composited();

} // namespace DesktopLook
