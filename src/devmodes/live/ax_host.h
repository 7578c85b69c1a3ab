#pragma once

// "--ax-host": three of the program's views in titled windows far left of every screen, so that
// accessibility tools can walk their elements; the process ends with status 0 after `seconds`
// (at once for 0 or less). Runs on the desktop's own platform and returns the loop's status.
namespace AxHost {

int run(double seconds, int argc, char** argv);

} // namespace AxHost
