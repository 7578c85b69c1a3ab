#pragma once

// The moment the command suites read at, Wednesday 30 September 2026 at 10:00 in the pinned
// zone, and a compact form of moments for tables ("10-02 15:00").

#include "reading/events.h"

#include <optional>

namespace command_moments {

inline Date wednesday(int hour = 10, int minute = 0)
{
    return testing_events::at(2026, 9, 30, hour, minute);
}

inline QString shown(std::optional<Date> date, const DayCalendar& calendar = DayCalendar::current())
{
    if (!date)
        return QStringLiteral("-");
    const DayCalendar::Components c = calendar.components(*date);
    return QString::asprintf("%02d-%02d %02d:%02d", c.month, c.day, c.hour, c.minute);
}

} // namespace command_moments
