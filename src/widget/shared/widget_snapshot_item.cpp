// Apart from the rest of the snapshot, so that the widget program, which only reads snapshots,
// links neither the call links nor the travel estimator.
#include "widget/shared/widget_snapshot.h"

#include "core/join_engine.h"
#include "reading/travel.h"

WidgetSnapshot::Item WidgetSnapshot::Item::of(const CalEvent& event)
{
    const auto link = JoinEngine::link(event);
    Item item;
    item.id = event->id;
    item.title = event->title;
    item.start = event->start;
    item.end = event->end;
    if (link && link->isCall)
        item.service = link->service;
    item.isCall = link && link->isCall;
    item.place = Travel::place(event);
    item.others = int(event.others().size());
    return item;
}
