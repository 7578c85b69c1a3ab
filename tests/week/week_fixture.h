/*
 * Supplies a fixed set of events and the page inputs built from them, with times reckoned in one
 * Berlin calendar so that results don't hang on the machine's time zone or clock. The inputs
 * function ties the parts together: the week's events, its Monday, a chosen now and the function
 * that gives an event its shape.
 */
#pragma once

#include "base/day_calendar.h"
#include "core/calendar_shape.h"
#include "week/week_page.h"

#include <QAccessible>
#include <QTimeZone>

// A week of March 2026 in Berlin as the page tests and pictures use it: Monday the 9th to
// Sunday the 15th, looked at on Wednesday the 11th.
namespace WeekFixture {

// Built on first use rather than at start-up, so monday below can call it while globals are still
// being initialized.
inline const DayCalendar& berlin()
{
    static const DayCalendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

inline Date at(int day, int hour, int minute = 0)
{
    return berlin().date(2026, 3, day, hour, minute);
}

inline const Date monday = at(9, 0);

// The length comes in minutes and dates count in seconds, hence the factor 60. The calendar's name
// doubles as its id.
inline CalEvent event(const QString& id, const QString& title, Date start, double minutes,
                      const QString& calendar = QStringLiteral("Work"))
{
    CalEvent::Data e;
    e.id = id;
    e.title = title;
    e.start = start;
    e.end = start + minutes * 60;
    e.calendarID = calendar;
    e.calendarName = calendar;
    return CalEvent(std::move(e));
}

inline CalEvent allDay(const QString& id, const QString& title, int day, int days)
{
    CalEvent e = event(id, title, at(day, 0), 0, QStringLiteral("Family"));
    // Adds calendar days rather than hours, so the end is a midnight too and lies after the last
    // day: day 12 with 2 days ends on the 14th at 0:00.
    e.edit().end = berlin().addingDays(e->start, days);
    e.edit().isAllDay = true;
    return e;
}

// An ordinary busy week: daily standups, meetings, a crowded Thursday, an early flight, a
// late call and two all-day events.
inline QList<CalEvent> week()
{
    QList<CalEvent> events;
    for (int d = 9; d <= 13; ++d)
        events.append(event(QStringLiteral("standup%1").arg(d), QStringLiteral("Standup"), at(d, 9, 30), 15));
    events.append(event(QStringLiteral("review"), QStringLiteral("Design review"), at(10, 11), 90));
    events.append(event(QStringLiteral("lunch"), QStringLiteral("Lunch with Ana"), at(11, 12, 30), 60,
                        QStringLiteral("Personal")));
    events.append(event(QStringLiteral("call"), QStringLiteral("Call with the bank"), at(11, 10, 30), 30));
    events.append(event(QStringLiteral("plan"), QStringLiteral("Quarterly planning"), at(11, 14), 120));
    // The ids count from 0 and the titles from 1. The starts run from 13:00 to 13:40, so all five
    // overlap from 13:40 to 14:00.
    for (int i = 0; i < 5; ++i)
        events.append(event(QStringLiteral("crowd%1").arg(i), QStringLiteral("Interview %1").arg(i + 1),
                            at(12, 13, i * 10), 60, QStringLiteral("Hiring")));
    events.append(event(QStringLiteral("flight"), QStringLiteral("Flight to Lisbon"), at(13, 5, 30), 150,
                        QStringLiteral("Travel")));
    events.append(event(QStringLiteral("late"), QStringLiteral("Call with Tokyo"), at(10, 22, 30), 45));
    events.append(event(QStringLiteral("gym"), QStringLiteral("Gym"), at(14, 10), 60, QStringLiteral("Personal")));
    events.append(allDay(QStringLiteral("offsite"), QStringLiteral("Team offsite"), 12, 2));
    events.append(allDay(QStringLiteral("birthday"), QStringLiteral("Mia's birthday"), 10, 1));
    return events;
}

inline CalendarShape shapeOf(const CalEvent& e)
{
    if (e->calendarName == u"Personal")
        return CalendarShape::square;
    if (e->calendarName == u"Hiring")
        return CalendarShape::triangle;
    if (e->calendarName == u"Travel")
        return CalendarShape::diamond;
    if (e->calendarName == u"Family")
        return CalendarShape::ring;
    // Work lands here, as does a calendar name not listed above.
    return CalendarShape::dot;
}

inline WeekPage::Inputs inputs(Date now = at(11, 10, 7))
{
    WeekPage::Inputs in;
    in.events = week();
    in.weekStart = monday;
    in.now = now;
    in.shape = &shapeOf;
    return in;
}

// The first accessible child whose name holds `name`.
inline QAccessibleInterface* childNamed(QAccessibleInterface* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        // Looks at direct children and matches part of a name; a null child is skipped, and no
        // match gives null.
        if (child && child->text(QAccessible::Name).contains(name))
            return child;
    }
    return nullptr;
}

} // namespace WeekFixture
