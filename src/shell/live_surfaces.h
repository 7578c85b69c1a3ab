#pragma once

class AppDelegate;

// The tray item and the island over the shared store, the travel estimator and the standard
// settings: fills in the delegate's steps that make, redraw and take them down.
namespace LiveSurfaces {

void add(AppDelegate& delegate);

} // namespace LiveSurfaces
