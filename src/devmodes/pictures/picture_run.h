#pragma once

#include "shell/switches.h"

#include <functional>
#include <optional>

// Runs a picture switch's mode the same way on every machine: Qt's offscreen platform at scale 2,
// whatever display there is. The exit status, or none for a switch that is not a picture mode.
namespace PictureRun {

std::optional<int> run(const Switches::Route& route, int argc, char** argv);
// Any mode that draws, on the same platform and scale, with no event loop turning; its status,
// or a failure when it wrote none of the files it tried to write.
int offscreen(int argc, char** argv, const std::function<int()>& mode);

} // namespace PictureRun
