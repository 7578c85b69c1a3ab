// What the desktop widget shows; the widget writer decides when its snapshot file is written again.
// The snapshot is made on the store's writer thread from copies of what it shows, and only there
// is the widget writer touched.
#include "store/store.h"

#include "core/titles.h"
#include "reading/timed.h"

Store::WidgetInputs Store::widgetInputs(Date at) const
{
    return {events_,     hidden_, answered_,   chosenShapes_, calendarInks_, rhythm(), travel_.departures(),
            DayCalendar::current(), at, clock_(), Sky::coordinate()};
}

bool Store::WidgetInputs::isVisible(const CalEvent& event) const
{
    return Store::isVisible(event, hidden, answered);
}

bool Store::WidgetInputs::shows(const WidgetInputs& other) const
{
    // The lists and tables are shared copies of the store's, so those left alone since compare
    // at once.
    return events == other.events && hidden == other.hidden && answered == other.answered
           && chosenShapes == other.chosenShapes && inks == other.inks && routine == other.routine
           && departures == other.departures && calendar.zone() == other.calendar.zone() && at == other.at
           && place == other.place;
}

QList<WidgetSnapshot::Item> Store::WidgetInputs::items() const
{
    const Date horizon = calendar.addingDays(calendar.startOfDay(at), 7);
    QList<WidgetSnapshot::Item> list;
    for (const CalEvent& event : events) {
        if (!(event->end > at - 3600 && event->start < horizon && isVisible(event) && Timed::isTimed(event, calendar)))
            continue;
        WidgetSnapshot::Item item = WidgetSnapshot::Item::of(event);
        item.leaveBy = departures.of(event);
        item.shape = Store::shape(event->calendarID, chosenShapes, inks).rawValue();
        item.head = Titles::clean(event->title).head;
        item.usual = routine.isUsual(event);
        item.ground = routine.isGround(event);
        list.append(item);
    }
    return list;
}

WidgetSnapshot Store::WidgetInputs::snapshot() const
{
    WidgetSnapshot snapshot;
    snapshot.written = written;
    snapshot.items = items();
    QStringList titles;
    for (const CalEvent& event : Store::allDay(events, at, calendar, [this](const CalEvent& e) { return isVisible(e); }))
        titles.append(event->title);
    if (!titles.isEmpty())
        snapshot.allDay = titles;
    if (place) {
        snapshot.latitude = place->latitude;
        snapshot.longitude = place->longitude;
    }
    return snapshot;
}

QList<WidgetSnapshot::Item> Store::widgetItems(Date at) const
{
    return widgetInputs(at).items();
}

void Store::writeWidget()
{
    queueWidget();
    background_.flush();
}

void Store::queueWidget()
{
    WidgetInputs inputs = widgetInputs(now_);
    // The writer would make the snapshot handed over last again and leave the file alone:
    // handing it over would only wake the writer, and the pass would wait for it.
    if (widgetQueued_ && widgetQueued_->shows(inputs) && !widgetWriter_.dueAgain(inputs.written))
        return;
    widgetQueued_ = inputs;
    background_.write([inputs = std::move(inputs), writer = &widgetWriter_, made = &widgetMade_] {
        // Made again only when what it is made of changed: a pass that finds nothing new within
        // the minute reuses the last items.
        if (!*made || !(*made)->first.shows(inputs))
            made->emplace(inputs, inputs.snapshot());
        WidgetSnapshot snapshot = (*made)->second;
        snapshot.written = inputs.written;
        writer->write(snapshot);
    });
}
