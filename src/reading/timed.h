#pragma once

#include "base/day_calendar.h"
#include "core/cal_event.h"

// Which events read as points in a day rather than as the day itself. A whole-day block starts
// exactly at the start of its day and runs to within two minutes of the next midnight; a timed
// event is not marked all-day, is shorter than a day and is no whole-day block.
namespace Timed {

[[nodiscard]] bool isWholeDayBlock(const CalEvent& event, const DayCalendar& calendar);
[[nodiscard]] bool isTimed(const CalEvent& event, const DayCalendar& calendar);

} // namespace Timed
