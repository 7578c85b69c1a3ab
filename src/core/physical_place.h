#pragma once

#include "core/cal_event.h"

#include <QString>

#include <optional>

// The one rule for whether an event has a place to travel to: its location, unless that names
// a call service, a placeholder or a phone line, or holds no letter at all.
namespace PhysicalPlace {

// The trimmed location in its own letter case, or none.
std::optional<QString> of(const CalEvent& event);

} // namespace PhysicalPlace
