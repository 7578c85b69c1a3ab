#pragma once

// What the desktop says about how the widget should look.
namespace DesktopLook {

// The desktop prefers a dark style (the appearance portal's colour scheme); false where no
// portal answers within a moment.
bool prefersDark();
// A compositing manager runs, so a window can be see-through at its corners.
bool composited();

} // namespace DesktopLook
