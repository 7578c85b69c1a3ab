#pragma once

class CheckReport;

// Drives the sideways swipe with made-up touchpad steps and direct calls: the page host handing
// a drag to its owner and turning panel pages itself, and the day slide's landings. Needs a
// widget application; a run takes about seven seconds and writes nothing.
namespace SwipeCheck {

bool run(CheckReport& report);

// The switch's whole run: the application, the check, and 0 when every case passed, else 1.
int main(int argc, char** argv);

} // namespace SwipeCheck
