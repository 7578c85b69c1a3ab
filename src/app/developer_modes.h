#pragma once

#include "shell/switches.h"

#include <optional>

// Every developer mode this build has, behind the one entry the shell's dispatch calls.
namespace DeveloperModes {

// The mode's exit status, or none for a switch no mode takes.
std::optional<int> run(const Switches::Route& route, int argc, char** argv);

} // namespace DeveloperModes
