// What the desktop widget shows; the widget writer decides when its snapshot file is written again.
#include "store/store.h"

#include "base/day_calendar.h"
#include "core/sky.h"
#include "core/titles.h"
#include "reading/timed.h"
#include "reading/travel.h"

QList<WidgetSnapshot::Item> Store::widgetItems(Date at) const
{
    const DayCalendar calendar = DayCalendar::current();
    const Date horizon = calendar.addingDays(calendar.startOfDay(at), 7);
    QList<const CalEvent*> shownEvents;
    for (const CalEvent& event : events_) {
        if (event.end > at - 3600 && event.start < horizon && isVisible(event) && Timed::isTimed(event, calendar))
            shownEvents.append(&event);
    }
    if (shownEvents.isEmpty())
        return {};
    const Rhythm& routine = rhythm();
    QList<WidgetSnapshot::Item> items;
    items.reserve(shownEvents.size());
    for (const CalEvent* shown : std::as_const(shownEvents)) {
        const CalEvent& event = *shown;
        WidgetSnapshot::Item item = WidgetSnapshot::Item::of(event);
        item.leaveBy = travel_.leaveBy(event);
        item.shape = shape(event.calendarID).rawValue();
        item.head = Titles::clean(event.title).head;
        item.usual = routine.isUsual(event);
        item.ground = routine.isGround(event);
        items.append(item);
    }
    return items;
}

void Store::writeWidget()
{
    queueWidget();
    background_.flush();
}

void Store::queueWidget()
{
    WidgetSnapshot snapshot;
    snapshot.written = clock_();
    snapshot.items = widgetItems(now_);
    QStringList titles;
    for (const CalEvent& event : allDay(now_))
        titles.append(event.title);
    if (!titles.isEmpty())
        snapshot.allDay = titles;
    if (const auto coordinate = Sky::coordinate()) {
        snapshot.latitude = coordinate->latitude;
        snapshot.longitude = coordinate->longitude;
    }
    if (widgetWriter_.due(snapshot))
        background_.write([snapshot] { snapshot.write(); });
}
