#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class Itinerary;
class Rhythm;

// What the welcome window's second step says Kelvoy understood of the user's calendars: how many
// calendars and upcoming events it reads, the routine it recognised, the trips ahead and the
// home time zone. Built by one pass over the events, with no effect of its own.
struct FirstRunFound {
    struct Habit {
        QString title;
        // The days, " at " and the most frequent start time: "Weekdays at 9:00 AM".
        QString when;
        // The marker of the habit's first event's calendar, for its bullet.
        CalendarShape ink = CalendarShape::plain;
        bool operator==(const Habit&) const = default;
    };
    struct Trip {
        QString place;
        QString dates;
        bool operator==(const Trip&) const = default;
    };

    int calendars = 0;
    int events = 0;
    QList<Habit> habits;
    QList<Trip> trips;
    QString home;

    using Shape = std::function<CalendarShape(const CalEvent&)>;

    // The summary of `events` at `now`: habits of 3 or more routine timed events (at most 5,
    // largest first), trips in the next 60 days (at most 3, a place not repeated back to back),
    // the events starting at or after `now`, and the home zone's name; `calendars` is kept.
    static FirstRunFound read(const QList<CalEvent>& events, int calendars, const Itinerary& itinerary,
                              const Rhythm& rhythm, Date now, const Shape& shape);
    // A habit's days, Sunday = 1 … Saturday = 7: "Every day", "Weekdays", "Weekends", "Tuesdays",
    // else the short names Monday first, "Mon, Wed and Fri".
    static QString days(const QSet<int>& weekdays);

    bool operator==(const FirstRunFound&) const = default;
};
