#pragma once

#include "core/cal_event.h"

#include <functional>

class Rhythm;

// What the week layout reads of the user's routine: which events are usual, and which of those
// become grounds. The week window fills it from the routine it holds; the layout only asks.
struct WeekRoutine {
    std::function<bool(const CalEvent&)> isUsual;
    std::function<bool(const CalEvent&)> isGround;

    // The questions answered from a routine, which is copied.
    static WeekRoutine of(const Rhythm& rhythm);
};
