#pragma once

#include "devmodes/pictures/picture.h"

// How the tray item looks over the sample Friday: six labelled copies of the right end of a
// menu bar, each with the logo of its moment, the countdown words, the Join pill while a call
// starts, and a clock. The words are fixed texts, not the store's.
namespace Snapshots {

Picture menuBarStrip();

} // namespace Snapshots
