#include "week/clock_focus.h"

void ClockFocus::setDayKey(std::optional<int> key)
{
    if (key == dayKey_)
        return;
    dayKey_ = key;
    Q_EMIT dayKeyChanged();
}
