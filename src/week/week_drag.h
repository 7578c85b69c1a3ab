#pragma once

#include "core/cal_event.h"

#include <optional>

// A drag in the week grid as it stands: what it does, to which event, on which day, and the
// start and end in minutes of that day (the layout's minute convention; the start may be
// negative and the end pass 1440).
struct WeekDrag {
    enum class Kind { move, top, bottom, create };

    Kind kind = Kind::move;
    std::optional<CalEvent> event; // none for a create
    int day = 0;                   // index into the layout's days
    double start = 0;
    double end = 0;
    bool copy = false; // the move leaves the event where it is and makes a copy
};
