#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Itinerary;
class Rhythm;

// The trouble of a trip: meetings planned on home time that fall at night where the user is
// (a series counts as one group), and events that still take place back home.
struct Away {
    struct Night {
        QString title;          // cleaned head of the group's first event
        QList<CalEvent> events; // by start
        QString when;           // when they fall, in the trip's local time
        bool mine = false;      // nobody else needs an answer from the user
        QString id;             // the group key

        // The group's first event comes from the system calendar.
        [[nodiscard]] bool fromSystem() const;
        bool operator==(const Night&) const = default;
    };
    struct Home {
        QList<CalEvent> events; // by start; never empty
        [[nodiscard]] QString id() const { return events.first()->id; }
        bool operator==(const Home&) const = default;
    };

    QStringList places; // distinct place names, in order of first appearance
    Date from;          // start of the trip's first day
    Date to;            // start of its last day
    QList<Night> nights; // most events first
    QList<Home> home;

    // The trip that holds the day of `containing`; none when that day has no recorded place.
    static std::optional<Away> trip(Date containing, Date now, const QList<CalEvent>& events,
                                    const Itinerary& itinerary, const Rhythm& rhythm);

    // "trip:" + first place + "-" + the day key of `from`.
    [[nodiscard]] QString id() const;
    // The ids a trip notice is dismissed under: `id`, then the end's.
    [[nodiscard]] QStringList ids() const;
    [[nodiscard]] qsizetype nightCount() const;
    [[nodiscard]] qsizetype homeCount() const;
    // "Tokyo", "Tokyo and Osaka", "A, B and C".
    [[nodiscard]] QString placeName() const;
    // "12 meetings at night, 3 things back home".
    [[nodiscard]] QString summary() const;

    bool operator==(const Away&) const = default;
};
