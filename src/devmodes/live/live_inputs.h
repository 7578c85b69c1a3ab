#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "reading/next_action.h"
#include "week/week_view.h"

#include <functional>

class Store;

// What the live pictures hand their views from the store: each event's marker and main action
// as the store answers them when asked, and a week as the store holds it. The store must
// outlive what these return.
namespace LiveInputs {

std::function<CalendarShape(const CalEvent&)> shape(const Store& store);
std::function<NextAction(const CalEvent&)> action(const Store& store);
// The week from `weekStart` (empty while the store has not loaded it) at `now`, in week mode
// with the store's look-ups and nothing more.
WeekView::Inputs week(const Store& store, Date weekStart, Date now);

} // namespace LiveInputs
