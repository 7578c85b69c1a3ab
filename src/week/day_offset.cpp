/*
 * Stores the offset and emits xChanged only when the value differs.
 */
#include "week/day_offset.h"

const DayOffset& DayOffset::still()
{
    static const DayOffset offset;
    return offset;
}

void DayOffset::setX(double x)
{
    if (x == x_)
        return;
    x_ = x;
    Q_EMIT xChanged(x);
}
