// Today as the store holds it: defined beside the store, so the day model itself knows nothing
// of where its events come from.
#include "reading/day_model.h"

#include "store/store.h"

DayModel DayModel::live(const Store& store)
{
    DayModel model;
    model.now = store.now();
    model.today = store.day(model.now);
    model.tomorrowFirst = store.tomorrowFirst();
    model.nothingConnected = store.nothingConnected();
    const Store* source = &store;
    model.shape = [source](const CalEvent& event) { return source->shape(event->calendarID); };
    model.action = [source](const CalEvent& event) { return source->action(event); };
    model.answered = store.answered();
    model.rhythm = store.rhythm();
    model.ahead = aheadOf(model.now, store.visible());
    model.notices = store.notices();
    return model;
}
