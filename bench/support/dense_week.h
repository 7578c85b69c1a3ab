#pragma once

// The dense week the layout and page benchmarks share: timed events spread over a week's days in
// quarter hours, some overlapping, some overnight, every fifth a "Standup", and all-day events of
// one to three days around the week.

#include "base/day_calendar.h"
#include "core/cal_event.h"

#include <QList>

namespace DenseWeek {

inline CalEvent event(int n, Date start, double hours, bool allDay = false)
{
    CalEvent::Data e;
    e.id = QStringLiteral("e%1").arg(n);
    e.title = n % 5 == 0 ? QStringLiteral("Standup") : QStringLiteral("Meeting %1").arg(n % 37);
    e.start = start;
    e.end = start + hours * 3600;
    e.isAllDay = allDay;
    return CalEvent(std::move(e));
}

// Events are numbered from `first`, so weeks made one after another keep distinct ids.
inline QList<CalEvent> week(const DayCalendar& calendar, Date monday, int timed, int allDay, int first = 0)
{
    QList<CalEvent> events;
    for (int i = 0; i < timed; ++i) {
        const Date day = calendar.addingDays(monday, i % 7);
        const double start = 7 + (i * 7 % 56) * 0.25;
        events.append(event(first + i, day + start * 3600, 0.5 + (i % 4) * 0.25 + (i % 50 == 0 ? 8 : 0)));
    }
    for (int i = 0; i < allDay; ++i)
        events.append(event(first + timed + i, calendar.addingDays(monday, i % 9 - 1), 24 * (1 + i % 3), true));
    return events;
}

} // namespace DenseWeek
