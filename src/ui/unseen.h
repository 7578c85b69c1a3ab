#pragma once

class QWidget;

// Screenshot mode shows its windows where nobody sees them: fully transparent, letting clicks
// fall through, far off screen and never activated. They still lay out and draw, so their
// content can be captured.
namespace Unseen {

// Shows the window that way, in front of Kelvoy's others.
void show(QWidget& window);
// Lets the window take the mouse again, or fall through once more.
void takeMouse(QWidget& window, bool takes);

} // namespace Unseen
