#pragma once
// Weeks, events, routines and itineraries for the layout tests, all in Berlin (the pinned zone).

#include "support/event_builder.h"
#include "week/layout/week_layout.h"

#include <QDate>
#include <QHash>

#include <gtest/gtest.h>

namespace weekfixture {

inline const DayCalendar& berlin()
{
    static const DayCalendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

inline Date at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return berlin().date(year, month, day, hour, minute);
}

inline CalEvent event(const QString& id, Date start, Date end, bool allDay = false)
{
    return EventBuilder(id).from(start, end).allDay(allDay);
}

// An event on a day given by its start, with clock times as hours (9.5 is 9:30).
inline CalEvent timed(const QString& id, Date day, double from, double to)
{
    return event(id, day + from * 3600, day + to * 3600);
}

// A winter week without DST changes: Monday 2 to Sunday 8 February 2026.
inline Date monday()
{
    return at(2026, 2, 2);
}

inline Date dayOf(int i)
{
    return berlin().addingDays(monday(), i);
}

// Layout input for the Monday week, `now` well after it unless given.
inline WeekLayout::Input input(QList<CalEvent> events, Date now = at(2026, 3, 1, 12), QSizeF size = {1048, 800})
{
    WeekLayout::Input in;
    in.events = std::move(events);
    in.weekStart = monday();
    in.now = now;
    in.size = size;
    return in;
}

// A routine that counts events whose title starts with "r" as usual and as grounds.
inline WeekRoutine routine()
{
    auto usual = [](const CalEvent& e) { return e->title.startsWith(QLatin1Char('r')); };
    return {usual, usual};
}

// An itinerary placing Berlin days (by date) at places, with arrivals by date.
struct Travel {
    QHash<QDate, WeekItinerary::Place> places;
    QHash<QDate, Date> arrivals;

    [[nodiscard]] WeekItinerary itinerary() const
    {
        const auto places_ = places;
        const auto arrivals_ = arrivals;
        WeekItinerary it;
        it.home = QTimeZone("Europe/Berlin");
        it.place = [places_](Date d) -> std::optional<WeekItinerary::Place> {
            const QDate key = berlin().localDate(d);
            if (!places_.contains(key))
                return std::nullopt;
            return places_.value(key);
        };
        it.arrival = [arrivals_](Date d) -> std::optional<Date> {
            const QDate key = berlin().localDate(d);
            if (!arrivals_.contains(key))
                return std::nullopt;
            return arrivals_.value(key);
        };
        it.minutesAhead = [](const WeekItinerary::Place& p, Date d) {
            const QDateTime when = d.toQDateTime();
            return (p.zone.offsetFromUtc(when) - QTimeZone("Europe/Berlin").offsetFromUtc(when)) / 60;
        };
        it.isStay = [](const CalEvent& e) { return e->title.startsWith(QStringLiteral("Stay at")); };
        it.staysHome = [places_](const CalEvent& e, Date d) {
            return e->title == QStringLiteral("Gym") && places_.contains(berlin().localDate(d));
        };
        return it;
    }
};

inline WeekItinerary::Place tokyo()
{
    return {QStringLiteral("Tokyo"), QTimeZone("Asia/Tokyo")};
}

} // namespace weekfixture
