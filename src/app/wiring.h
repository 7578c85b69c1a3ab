#pragma once

class AppDelegate;

// The composition root: the one place the program is wired. It builds the shared store, the
// travel estimator, the status controller and the island controller, and hands them to the
// delegate as its parts.
namespace Wiring {

// Builds everything on first use, after the application object exists; the process keeps it.
AppDelegate& delegate();
// Begins reading what the first surfaces and the first refresh need from disk, on workers; called
// before the application object exists, so the reads overlap Qt's and the display's start.
void readAhead();

} // namespace Wiring
