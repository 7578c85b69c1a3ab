#pragma once

#include "shell/switches.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

class AppDelegate;

// The program's entry: reads the switches, runs a developer mode or starts Kelvoy.
namespace KelvoyMain {

// Builds the program's parts and the delegate over them, once the application object exists.
using Wire = AppDelegate& (*)();

// Runs a developer mode's switch: its exit status, or none for a switch no mode of this build
// takes.
using DeveloperModes = std::optional<int> (*)(const Switches::Route& route, int argc, char** argv);

// Begins what the application reads first, before Qt and the display start, so the reads
// overlap their start.
using ReadAhead = void (*)();

// Runs the dispatch, a developer mode through `modes` or the application wired by `wire`, whose
// reads `ahead` begins; the exit status.
int main(int argc, char** argv, Wire wire, DeveloperModes modes, ReadAhead ahead);
// Names the program as the desktop shows it: "Kelvoy" in its windows' titles (the whole title of
// a dialog that has none of its own), the desktop entry its windows belong to, and Kelvoy's
// mark as their icon in the task bar and the window switcher.
void nameWindows();
// The links among the arguments: every argument with a scheme, in order.
QList<QUrl> links(const QStringList& arguments);

} // namespace KelvoyMain
