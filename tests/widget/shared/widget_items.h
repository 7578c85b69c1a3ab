/*
 * Makes moments and snapshot items for the widget tests, so a case needs to state only what
 * matters to it. call() and block() start from item() and add their own fields, and snapshot()
 * wraps a list of them.
 */
#pragma once

#include "base/day_calendar.h"
#include "widget/shared/widget_snapshot.h"

#include <optional>

// Snapshot items on the sample Friday, 25 September 2026, in the pinned zone.
namespace WidgetItems {

inline Date at(int hour, int minute, int second = 0, int day = 25)
{
    return DayCalendar::current().date(2026, 9, day, hour, minute, second);
}

// Date counts in seconds, hence the factor of 60. Optional values stay unset.
inline WidgetSnapshot::Item item(const QString& id, Date start, double minutes)
{
    WidgetSnapshot::Item made;
    made.id = id;
    made.title = id;
    made.start = start;
    made.end = start + minutes * 60;
    return made;
}

inline WidgetSnapshot::Item call(const QString& id, Date start, double minutes)
{
    WidgetSnapshot::Item made = item(id, start, minutes);
    made.isCall = true;
    made.service = QStringLiteral("Zoom");
    return made;
}

inline WidgetSnapshot::Item block(const QString& id, Date start, double minutes)
{
    WidgetSnapshot::Item made = item(id, start, minutes);
    made.ground = true;
    made.usual = true;
    return made;
}

// Keeps the items in the order given.
inline WidgetSnapshot snapshot(QList<WidgetSnapshot::Item> items, Date written = at(8, 0))
{
    WidgetSnapshot snap;
    snap.written = written;
    snap.items = std::move(items);
    return snap;
}

} // namespace WidgetItems
