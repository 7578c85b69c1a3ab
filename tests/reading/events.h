/*
 * Builds times and events for the tests. The makers for guests and places take a finished event
 * and return a changed one, so calls can be nested around minutes or event.
 */
#pragma once

// Small makers for the reading tests. Times are wall times in the zone the tests pin
// (Europe/Berlin) unless a zone is given.

#include "base/day_calendar.h"
#include "core/cal_event.h"
#include "support/event_builder.h"

#include <QTimeZone>

namespace testing_events {

inline Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return DayCalendar::current().date(year, month, day, hour, minute, second);
}

inline Date atIn(const char* zone, int year, int month, int day, int hour = 0, int minute = 0)
{
    return DayCalendar(QTimeZone(zone)).date(year, month, day, hour, minute);
}

// Without an id, one is made from the title and the start. Equal titles at different times stay
// distinct, but the same title and start give the same id, so tests with twins pass their own.
inline CalEvent event(const QString& title, Date start, Date end, const QString& id = QString())
{
    const QString named = id.isEmpty() ? title + QStringLiteral("@") + QString::number(start.secondsSinceReference()) : id;
    return EventBuilder(named).titled(title).from(start, end).in(QStringLiteral("a:work"), QStringLiteral("Work"));
}

// The length is in minutes, turned into seconds for the date arithmetic.
inline CalEvent minutes(const QString& title, Date start, int length, const QString& id = QString())
{
    return event(title, start, start + length * 60.0, id);
}

inline CalEvent withGuests(CalEvent made, int count)
{
    return EventBuilder(std::move(made)).guests(count);
}

inline CalEvent placed(CalEvent made, const QString& location)
{
    return EventBuilder(std::move(made)).placed(location);
}

} // namespace testing_events
