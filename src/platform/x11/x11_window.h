#pragma once

class QWindow;

// Window settings Qt has no words for, applied through X11 where it runs; elsewhere (the
// offscreen platform, Wayland) they do nothing.
namespace X11Window {

// Shows the window on every workspace.
void showOnAllDesktops(QWindow& window);

// Lets clicks pass through the whole window to what lies under it, or takes them again. Only
// the input shape changes, so the window still draws everywhere (a window mask would clip it).
void setClickThrough(QWindow& window, bool through);

} // namespace X11Window
