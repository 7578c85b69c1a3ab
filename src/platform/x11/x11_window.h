#pragma once

#include <QRegion>

#include <optional>

class QWindow;

// Window settings Qt has no words for, applied through X11 where it runs; elsewhere (the
// offscreen platform, Wayland) they do nothing.
namespace X11Window {

// Shows the window on every workspace.
void showOnAllDesktops(QWindow& window);

// Lets clicks pass through the whole window to what lies under it, or takes them again. Only
// the input shape changes, so the window still draws everywhere (a window mask would clip it).
void setClickThrough(QWindow& window, bool through);

// Keeps the window out of the task bar, or lets it in again: the window's own state for a window
// manager that reads it, and a request to one that is running.
void setSkipTaskbar(QWindow& window, bool skip);

// Keeps the window out of the pager's picture of the workspaces, or lets it in again, the same way.
void setSkipPager(QWindow& window, bool skip);

// Cuts the window to a region of its device pixels, or makes it whole again with none. The X
// server then neither draws nor delivers clicks outside the region.
void setBoundingShape(QWindow& window, const std::optional<QRegion>& region);

} // namespace X11Window
