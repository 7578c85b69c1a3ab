#pragma once

#include "core/cal_event.h"

#include <functional>

// What the week layout reads of the user's routine: which events are usual, and which of those
// become grounds. The week window fills it from the routine it holds; the layout only asks.
struct WeekRoutine {
    std::function<bool(const CalEvent&)> isUsual;
    std::function<bool(const CalEvent&)> isGround;
};
