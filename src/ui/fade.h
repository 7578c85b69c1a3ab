#pragma once

class QWidget;

// Widgets that come and go by degrees of opacity, on the common ease-out; with reduced motion
// they come and go at once.
namespace Fade {

// Shows the widget, fading it in over `seconds`.
void in(QWidget* widget, double seconds);
// Fades the widget out over `seconds`, deaf to the pointer meanwhile, then deletes it.
void out(QWidget* widget, double seconds);
// Lays a picture of the view as it looks now over it and fades that out over `seconds`, so that
// whatever the view paints next comes in by degrees. A shown view only.
void fromCurrent(QWidget* view, double seconds);

} // namespace Fade
