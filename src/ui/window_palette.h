#pragma once

#include "core/palette.h"

#include <QPalette>

// A window's own toolkit colours for a look, so the platform's controls inside it (menus, check
// boxes, time fields) are dark in the night look and light by day, whatever the desktop's style.
QPalette windowPalette(const Palette& pal);
