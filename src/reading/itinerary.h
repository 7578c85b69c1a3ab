#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "core/cal_event.h"
#include "core/place_lookup.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTimeZone>

#include <optional>

class Rhythm;

// Where the user is each day, learned from stays (multi-day hotel or rental bookings) and
// flights ("Flight to Tokyo (NH 7)"). A day is recorded only when the user is in a known place
// whose offset from UTC that day differs from home's: days at home, and days in a place that
// keeps home's offset, are not recorded at all. Built once, then only read.
//
// Days are named by their day key ("2025-3-7"), always in the machine's current zone.
class Itinerary final {
public:
    using Place = PlaceLookup::Place;

    struct Flight {
        std::optional<QString> code; // the flight number as written, "MH 123"
        std::optional<QString> from; // a three-letter code ending the event's location
        Place to;
        bool operator==(const Flight&) const = default;
    };

    // A run of consecutive recorded days in one place.
    struct Stretch {
        Date from; // start of the first day
        Date to;   // start of the last day
        Place place;
        bool operator==(const Stretch&) const = default;
    };

    // No trips, home in the machine's zone.
    Itinerary();
    Itinerary(const QList<CalEvent>& events, QTimeZone home);
    // The same for events held in several lists, read in turn as one: no list is copied.
    [[nodiscard]] static Itinerary ofParts(const QList<QList<CalEvent>>& parts, QTimeZone home);

    QTimeZone home;
    QHash<QString, Place> byDay;
    // Landing instants of recognised flights, by arrival day.
    QHash<QString, Date> arrivals;

    [[nodiscard]] static QString key(Date date);
    [[nodiscard]] static QString key(Date date, const DayCalendar& calendar);
    [[nodiscard]] static bool isStay(const CalEvent& event);
    [[nodiscard]] static std::optional<Flight> flight(const CalEvent& event);
    [[nodiscard]] static const QRegularExpression& flightPattern();
    // The first known place named in the texts.
    [[nodiscard]] static std::optional<Place> place(const QList<std::optional<QString>>& texts);

    // The recorded place of the date's day.
    [[nodiscard]] std::optional<Place> place(Date on) const;

    // Reading over a range.
    [[nodiscard]] QList<Stretch> trips(Date from, Date to) const;
    // Whether an event during a trip takes place back home (or anywhere but `here`).
    [[nodiscard]] bool isBackHome(const CalEvent& event, const Place& here) const;
    // Whether an event on a travel day belongs to home rather than to the trip.
    [[nodiscard]] bool staysHome(const CalEvent& event, Date day, const Rhythm* rhythm) const;
    // "1 hour ahead", "5½ hours ahead", "3 hours behind".
    [[nodiscard]] QString offsetWords(const Place& where, Date on) const;
    [[nodiscard]] int minutesAhead(const Place& where, Date on) const;
    [[nodiscard]] std::optional<Date> arrival(Date on) const;
    // Minutes as hours with quarter marks: 0, ¼, 1½, 5¾.
    [[nodiscard]] static QString hours(int minutes);

private:
    struct Parts {};
    Itinerary(Parts, const QList<QList<CalEvent>>& parts, QTimeZone home);

    [[nodiscard]] int offsetDifference(const Place& where, Date on) const;
};
