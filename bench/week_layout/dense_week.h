#pragma once
// The dense and ordinary weeks the week window's benchmarks lay out and draw: 600 timed and 40
// all-day events in Berlin, with a routine and three days in Tokyo.
#include "week/layout/week_layout.h"

#include "../support/dense_week.h"

#include <QDate>
#include <QHash>

namespace denseweek {

inline const DayCalendar& berlin()
{
    static const DayCalendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

inline const Date monday = berlin().date(2026, 2, 2);

inline QList<CalEvent> week(int timed, int allDay)
{
    return DenseWeek::week(berlin(), monday, timed, allDay);
}

inline WeekRoutine routine()
{
    auto usual = [](const CalEvent& e) { return e->title == QStringLiteral("Standup"); };
    return {usual, usual};
}

// Thursday to Saturday in Tokyo, with a flight landing on Thursday morning.
inline WeekItinerary trip()
{
    const QTimeZone home("Europe/Berlin");
    const WeekItinerary::Place tokyo{QStringLiteral("Tokyo"), QTimeZone("Asia/Tokyo")};
    QHash<QDate, WeekItinerary::Place> places;
    for (int d = 5; d <= 7; ++d)
        places[QDate(2026, 2, d)] = tokyo;
    const Date arrival = DayCalendar(tokyo.zone).date(2026, 2, 5, 7, 0);
    WeekItinerary it;
    it.home = home;
    it.place = [places](Date d) -> std::optional<WeekItinerary::Place> {
        const auto found = places.constFind(berlin().localDate(d));
        return found == places.cend() ? std::nullopt : std::optional(*found);
    };
    it.arrival = [arrival](Date d) -> std::optional<Date> {
        return berlin().localDate(d) == QDate(2026, 2, 5) ? std::optional(arrival) : std::nullopt;
    };
    it.minutesAhead = [](const WeekItinerary::Place&, Date) { return 480; };
    it.isStay = [](const CalEvent& e) { return e->title.startsWith(QStringLiteral("Stay")); };
    it.staysHome = [places](const CalEvent& e, Date d) {
        return e->title == QStringLiteral("Standup") && places.contains(berlin().localDate(d));
    };
    return it;
}

// The dense week at the window's default size, on a Wednesday morning.
inline WeekLayout::Input denseInput()
{
    WeekLayout::Input in;
    in.events = week(600, 40);
    in.weekStart = monday;
    in.now = berlin().date(2026, 2, 4, 10, 7);
    in.size = QSizeF(1240, 800 - 40);
    in.rhythm = routine();
    in.itinerary = trip();
    return in;
}

} // namespace denseweek
