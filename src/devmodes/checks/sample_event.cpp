/*
 * Builds a check's event by filling a data record and moving it into the event; fields not set
 * here keep their defaults.
 */
#include "devmodes/checks/sample_event.h"

CalEvent sampleEvent(const QString& id, const QString& title, Date start, Date end, const QString& calendarID,
                     const QString& calendarName)
{
    CalEvent::Data made;
    made.id = id;
    made.title = title;
    made.start = start;
    made.end = end;
    made.source = CalEvent::Source::google;
    made.calendarID = calendarID;
    made.calendarName = calendarName;
    return CalEvent(std::move(made));
}
