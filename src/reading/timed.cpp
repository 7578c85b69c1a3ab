#include "reading/timed.h"

namespace {

constexpr double day = 86400;
// A block that ends this close to midnight still fills the day.
constexpr double midnightMargin = 120;

} // namespace

namespace Timed {

bool isWholeDayBlock(const CalEvent& event, const DayCalendar& calendar)
{
    const Date dayStart = calendar.startOfDay(event->start);
    if (event->start != dayStart)
        return false;
    return event->end >= calendar.addingDays(dayStart, 1) - midnightMargin;
}

bool isTimed(const CalEvent& event, const DayCalendar& calendar)
{
    return !event->isAllDay && event->end - event->start < day && !isWholeDayBlock(event, calendar);
}

} // namespace Timed
