/*
 * Ignores a repeated day, so was_ keeps the day really left, and updates both before signalling.
 */
#include "week/clock_focus.h"

#include <utility>

void ClockFocus::setDayKey(std::optional<int> key)
{
    if (key == dayKey_)
        return;
    was_ = std::exchange(dayKey_, key);
    Q_EMIT dayKeyChanged();
}
