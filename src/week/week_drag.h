#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "week/layout/week_layout.h"

#include <optional>

// One grid gesture in progress: an event moved, copied or stretched by an edge, or a new event
// drawn out on a day. Minutes count from the start of the day in that day's own zone, as the
// layout counts them; they may run before the day or past its end.
//
// The day is kept by its day key, not its index: a day slide that lands during the drag lays
// the days out anew, and an index would then name another day (or none at all).
struct WeekDrag {
    enum class Kind { move, top, bottom, create };

    Kind kind = Kind::move;
    std::optional<CalEvent> event; // none while creating
    int dayKey = 0;
    double start = 0;
    double end = 0;
    bool copy = false; // the move leaves the event and makes a copy

    // The index of the drag's day in `layout`, or of the nearest day it lays out.
    [[nodiscard]] int day(const WeekLayout& layout) const;
    // The new start and end as moments; a move keeps the event's length.
    [[nodiscard]] Date startDate(const WeekLayout& layout) const;
    [[nodiscard]] Date endDate(const WeekLayout& layout) const;

    bool operator==(const WeekDrag&) const = default;
};
