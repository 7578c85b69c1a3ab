#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "reading/itinerary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Rhythm;

// The digest of a year that the month and year pages draw: for each day, the timed events
// worth noticing (what is not routine) and the titles of the all-day and long events that
// cover it. Computed once from its inputs, then only read.
class Almanac final {
public:
    struct Item {
        Date start;
        QString title;     // the head of the cleaned title
        CalendarShape ink; // the marker of the event's calendar, which colours the item
        bool flight = false;
        bool operator==(const Item&) const = default;
    };

    struct Day {
        QList<Item> news;  // by start; equal starts keep the order of the events
        QStringList quiet; // in the order of the events, repeats kept
        bool operator==(const Day&) const = default;
    };

    using Shape = std::function<CalendarShape(const CalEvent&)>;

    // `shape` is asked once for each news item.
    Almanac(const QList<CalEvent>& events, const Rhythm& rhythm, Itinerary itinerary, const Shape& shape);

    // No days, no trips, home in the machine's zone: what the pages show until a year is read.
    [[nodiscard]] static const Almanac& empty();

    // Keyed by the day key ("2026-3-5").
    [[nodiscard]] const QHash<QString, Day>& days() const { return days_; }
    [[nodiscard]] const Itinerary& itinerary() const { return itinerary_; }

    // The day of a date in the machine's zone; the empty day when nothing was filed there.
    [[nodiscard]] Day day(Date date) const;
    // The sentence a screen reader says for a date's day: "Thursday, March 5: in Tokyo, …".
    [[nodiscard]] QString spoken(Date date) const;

private:
    void fileNews(const CalEvent& event, const QString& title, const Shape& shape, bool flight);
    void fileQuiet(const CalEvent& event, const QString& title, const DayCalendar& calendar);

    QHash<QString, Day> days_;
    Itinerary itinerary_;
};
