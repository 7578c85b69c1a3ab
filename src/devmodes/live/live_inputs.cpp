/*
 * Wraps the store's look-ups in functions that hold a reference to it and ask at the time of the
 * call, so later changes in the store show in their answers. A week's events, by contrast, are
 * read once.
 */
#include "devmodes/live/live_inputs.h"

#include "store/store.h"

namespace LiveInputs {

std::function<CalendarShape(const CalEvent&)> shape(const Store& store)
{
    return [&store](const CalEvent& event) { return store.shape(event->calendarID); };
}

std::function<NextAction(const CalEvent&)> action(const Store& store)
{
    return [&store](const CalEvent& event) { return store.action(event); };
}

WeekView::Inputs week(const Store& store, Date weekStart, Date now)
{
    WeekView::Inputs inputs;
    inputs.events = store.week(weekStart).value_or(QList<CalEvent>());
    inputs.weekStart = weekStart;
    inputs.now = now;
    inputs.shape = shape(store);
    inputs.action = action(store);
    return inputs;
}

} // namespace LiveInputs
