#pragma once

#include "platform/updater/update_controller.h"

// What a check for updates that the user started found, told in an alert; a newer release
// can be looked at on its web page.
namespace UpdatePrompt {

void show(const UpdateController::Outcome& outcome);

} // namespace UpdatePrompt
