#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "core/cal_event.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace Stress {

// One hostile sample calendar the stress mode runs through the readers and views.
struct Scenario {
    QString name;                 // what "--only" matches, exactly
    Date now;                     // the moment every step treats as the present
    QList<CalEvent> events;       // in build order, never sorted
    QTimeZone home;               // handed to the itinerary reader
    QHash<QString, bool> choices; // the routine choices, by lowercased trimmed title
};

// The sixteen scenarios in their fixed order, built afresh from the calendar's day of `now`:
// identifiers count from "e1" on every call, through all sixteen.
QList<Scenario> scenarios(const DayCalendar& calendar = DayCalendar::current(), Date now = Date::now());

} // namespace Stress
