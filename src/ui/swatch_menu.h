#pragma once

#include "core/calendar_shape.h"

#include <functional>

class QMenu;

// One item per shape a menu offers, named and shown by its swatch; picking one calls `pick`.
void addSwatchItems(QMenu& menu, const std::function<void(CalendarShape)>& pick);
