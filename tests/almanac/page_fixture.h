#pragma once

// Makers for the month and year page tests. Wall times are in the zone the tests pin
// (Europe/Berlin); the week-start and night settings are set for one test and put back after.

#include "almanac/almanac.h"
#include "almanac/page_plan.h"
#include "base/defaults.h"
#include "reading/rhythm.h"

#include "../reading/events.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace page_fixture {

using namespace testing_events;

// Sets a setting for the life of the guard; none stored afterwards.
class Setting {
public:
    Setting(const QString& key, const QString& value) : key_(key) { Defaults::standard().setValue(key, value); }
    ~Setting() { Defaults::standard().remove(key_); }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    QString key_;
};

inline Itinerary::Place placeIn(const QString& name, const char* zone)
{
    return {name, QTimeZone(zone)};
}

// Home in Berlin, away on the days from `first` to `last` (inclusive) in `place`.
inline void addTrip(Itinerary& itinerary, Date first, Date last, const Itinerary::Place& place)
{
    const DayCalendar calendar = DayCalendar::current();
    for (Date day = calendar.startOfDay(first); day <= last; day = calendar.addingDays(day, 1))
        itinerary.byDay.insert(Itinerary::key(day), place);
}

inline Itinerary home()
{
    return Itinerary({}, QTimeZone("Europe/Berlin"));
}

// Events that are all news (nothing repeats, no rhythm), in calendars of two shapes.
inline Almanac almanacOf(const QList<CalEvent>& events, Itinerary itinerary = home())
{
    return Almanac(events, Rhythm({}, {}), std::move(itinerary), [](const CalEvent& event) {
        return event->calendarID == u"a:home" ? CalendarShape::square : CalendarShape::dot;
    });
}

// `count` hour-long events on a day, one an hour from 08:00.
inline QList<CalEvent> busyDay(int year, int month, int day, int count)
{
    QList<CalEvent> events;
    for (int i = 0; i < count; ++i)
        events.append(minutes(QStringLiteral("Meeting %1").arg(i + 1), at(year, month, day, 8 + i), 60));
    return events;
}

inline CalEvent allDay(const QString& title, Date firstDay, int days)
{
    CalEvent made = event(title, firstDay, DayCalendar::current().addingDays(firstDay, days));
    made.edit().isAllDay = true;
    return made;
}

inline QStringList textsOf(const QList<const PagePlan::Text*>& texts)
{
    QStringList found;
    for (const PagePlan::Text* text : texts)
        found.append(text->text);
    return found;
}

} // namespace page_fixture
