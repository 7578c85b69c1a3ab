/*
 * Resolves a drag's day key and minutes against a layout, giving a day index and moments.
 */
#include "week/week_drag.h"

#include <cstdlib>

int WeekDrag::day(const WeekLayout& layout) const
{
    int nearest = 0;
    for (int i = 1; i < layout.days.size(); ++i) {
        // Strictly less, so of two equally near days the earlier index wins.
        if (std::abs(layout.dayKey(i) - dayKey) < std::abs(layout.dayKey(nearest) - dayKey))
            nearest = i;
    }
    return nearest;
}

Date WeekDrag::startDate(const WeekLayout& layout) const
{
    return layout.date(day(layout), start);
}

Date WeekDrag::endDate(const WeekLayout& layout) const
{
    if (kind == Kind::move)
        return startDate(layout) + (end - start) * 60;
    return layout.date(day(layout), end);
}
