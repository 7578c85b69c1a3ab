#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/place_lookup.h"

#include <QTimeZone>

#include <functional>
#include <optional>

class Itinerary;
class Rhythm;

// What the week layout reads of where the user is each day. The week window fills it from the
// itinerary it holds (with the same routine it hands the layout bound into `staysHome`); the
// layout only asks, so it stays free of how trips are found.
struct WeekItinerary {
    // A place away from home, the itinerary's own kind; equal when name and zone are.
    using Place = PlaceLookup::Place;

    QTimeZone home;
    // The place the user spends the day of a date at, or none when at home.
    std::function<std::optional<Place>(Date)> place;
    // The arrival of a flight on the day of a date, or none.
    std::function<std::optional<Date>(Date)> arrival;
    // How many minutes the place's zone is ahead of home at a date.
    std::function<int(const Place&, Date)> minutesAhead;
    // The event is a stay at a hotel or similar: it shows as a trip, not as a bar.
    std::function<bool(const CalEvent&)> isStay;
    // The event happens back home although the day of the date is spent away.
    std::function<bool(const CalEvent&, Date)> staysHome;

    // The questions answered from an itinerary, with the routine that keeps usual events home
    // on a travel day (none: no routine). Both are copied.
    static WeekItinerary of(const Itinerary& itinerary, const Rhythm* rhythm);
};
