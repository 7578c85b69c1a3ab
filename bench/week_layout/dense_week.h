#pragma once

// The weeks the week window's benchmarks lay out and paint: a dense week of 600 timed and 40
// all-day events with a routine and a trip to Tokyo, and an ordinary one.
#include "week/layout/week_layout.h"

#include <QDate>
#include <QHash>

namespace DenseWeek {

inline const DayCalendar& berlin()
{
    static const DayCalendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

inline const Date monday = berlin().date(2026, 2, 2);

inline CalEvent event(int n, Date start, double hours, bool allDay = false)
{
    CalEvent e;
    e.id = QStringLiteral("e%1").arg(n);
    e.title = n % 5 == 0 ? QStringLiteral("Standup") : QStringLiteral("Meeting %1").arg(n % 37);
    e.start = start;
    e.end = start + hours * 3600;
    e.isAllDay = allDay;
    return e;
}

inline QList<CalEvent> week(int timed, int allDay)
{
    QList<CalEvent> events;
    for (int i = 0; i < timed; ++i) {
        const Date day = berlin().addingDays(monday, i % 7);
        // Spread over the day in quarter hours, some overlapping, some overnight.
        const double start = 7 + (i * 7 % 56) * 0.25;
        events.append(event(i, day + start * 3600, 0.5 + (i % 4) * 0.25 + (i % 50 == 0 ? 8 : 0)));
    }
    for (int i = 0; i < allDay; ++i)
        events.append(event(timed + i, berlin().addingDays(monday, i % 9 - 1), 24 * (1 + i % 3), true));
    return events;
}

inline WeekRoutine routine()
{
    auto usual = [](const CalEvent& e) { return e.title == QStringLiteral("Standup"); };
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
    it.isStay = [](const CalEvent& e) { return e.title.startsWith(QStringLiteral("Stay")); };
    it.staysHome = [places](const CalEvent& e, Date d) {
        return e.title == QStringLiteral("Standup") && places.contains(berlin().localDate(d));
    };
    return it;
}

// The dense week at the window's default size, seen on its Wednesday morning.
inline WeekLayout::Input dense()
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

} // namespace DenseWeek
