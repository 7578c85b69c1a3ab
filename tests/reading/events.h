#pragma once

// Small makers for the reading tests. Times are wall times in the zone the tests pin
// (Europe/Berlin) unless a zone is given.

#include "base/day_calendar.h"
#include "core/cal_event.h"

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

inline CalEvent event(const QString& title, Date start, Date end, const QString& id = QString())
{
    CalEvent made;
    made.id = id.isEmpty() ? title + QStringLiteral("@") + QString::number(start.secondsSinceReference()) : id;
    made.title = title;
    made.start = start;
    made.end = end;
    made.calendarID = QStringLiteral("a:work");
    made.calendarName = QStringLiteral("Work");
    return made;
}

inline CalEvent minutes(const QString& title, Date start, int length, const QString& id = QString())
{
    return event(title, start, start + length * 60.0, id);
}

inline CalEvent::Person guest(const QString& name)
{
    CalEvent::Person person;
    person.name = name;
    person.email = name.toLower() + QStringLiteral("@example.com");
    return person;
}

inline CalEvent withGuests(CalEvent made, int count)
{
    const QStringList names{"Ann Lee", "Bo Chen", "Cy Park", "Di Ng", "Ed Roe", "Flo Yu"};
    for (int i = 0; i < count; ++i)
        made.people.append(guest(names[i % names.size()]));
    return made;
}

inline CalEvent placed(CalEvent made, const QString& location)
{
    made.location = location;
    return made;
}

} // namespace testing_events
