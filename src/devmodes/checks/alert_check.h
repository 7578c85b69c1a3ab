#pragma once

#include "base/defaults.h"

class CheckReport;

// `--alerts-check`: the alert rules stated as 29 fixed cases around today at 15:00, under
// alert settings placed for the run as the volatile domain of the settings (removed before it
// returns, so the user's stored settings are neither read by the cases nor written).
namespace AlertCheck {

bool run(CheckReport& report, Defaults& defaults = Defaults::standard());

} // namespace AlertCheck
