#pragma once

#include "base/defaults.h"

class CheckReport;

// `--weeks-check`: the week arithmetic the week window pages by, for every week-start setting
// (placed in turn as the volatile domain of the settings) and fifteen days of October 2026 taken
// as today. Prints only the checks that miss, then the number of checks made.
namespace WeekPagesCheck {

bool run(CheckReport& report, Defaults& defaults = Defaults::standard());

} // namespace WeekPagesCheck
