#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QList>

#include <functional>
#include <optional>

// Which call the join hot key joins: the first one running now, else the first that starts
// within ten minutes.
namespace JoinNow {

// How soon a call may start and still be joined from the hot key, in seconds.
constexpr double lead = 600;

// Whether an event's meeting link joins a call; by default, what JoinEngine finds.
using IsCall = std::function<bool(const CalEvent&)>;
bool hasCall(const CalEvent& event);

// The call to join among today's timed events (in the store's order), or nothing.
std::optional<CalEvent> pick(const QList<CalEvent>& today, Date now, const IsCall& isCall = hasCall);

} // namespace JoinNow
