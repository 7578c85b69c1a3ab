/*
 * Binds the tray item and the island to the shared store through callbacks, so neither controller
 * has to reach for the store itself. `add` makes the island at once but leaves the tray item to
 * the delegate's `makeStatus` step. Later refreshes read the store afresh through the same
 * callbacks.
 */
#include "shell/live_surfaces.h"

#include "base/defaults.h"
#include "core/prefs.h"
#include "platform/motion/reduce_motion.h"
#include "platform/sound/chime.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "reading/travel.h"
#include "shell/app_delegate.h"
#include "shell/island_controller.h"
#include "shell/status_controller.h"
#include "store/store.h"

#include <QPointer>

namespace {

void updateStatus(StatusController& status, Store& store)
{
    const Rhythm& rhythm = store.rhythm();
    StatusController::State state;
    // The time is read once, so the day's events and the tool tip are worked out for the same
    // instant.
    state.now = store.now();
    state.joined = store.joined();
    // The state holds only a pointer, so `rhythm` has to stay alive until `update` returns.
    state.rhythm = &rhythm;
    state.today = store.day(state.now);
    state.menuWords = Prefs::menuWords();
    state.leaveBy = [](const CalEvent& event) { return Travel::shared().leaveBy(event); };
    state.toolTip = StatusController::toolTip(state.now, store.visible(), rhythm, &store.itinerary());
    status.update(state);
}

IslandController::Services islandServices(AppDelegate& delegate, Store& store)
{
    // The store is captured by reference and must outlive these callbacks; the delegate is held by
    // a `QPointer`, so a call after its end does nothing.
    IslandController::Services s;
    s.now = [&store] { return store.now(); };
    s.events = [&store](Date now) { return store.upcoming(now) + store.startedCalls(now); };
    s.rhythm = [&store] { return store.rhythm(); };
    s.putOff = [&store] { return store.putOff(); };
    s.joined = [&store] { return store.joined(); };
    s.trip = [](const CalEvent& event, Date now) { return Travel::shared().trip(event, now); };
    s.estimateMinutes = [](const CalEvent& event) -> std::optional<int> {
        if (const auto estimate = Travel::shared().estimate(event))
            return estimate->minutes;
        return std::nullopt;
    };
    s.join = [d = QPointer(&delegate)](const CalEvent& event) {
        if (d)
            d->join(event);
    };
    s.openDirections = &Travel::openDirections;
    // The store takes the whole set, so the new key is joined to those already put off; a key
    // already there changes nothing.
    s.putOffInsert = [&store](const QString& key) { store.setPutOff(store.putOff() | QSet<QString> { key }); };
    s.refreshSurfaces = [d = QPointer(&delegate)] {
        if (d)
            d->surfaceRefresh();
    };
    s.chime = [] { return Prefs::chime(); };
    s.playChime = [] { Chime::play(); };
    s.reduceMotion = &ReduceMotion::enabled;
    s.defaults = &Defaults::standard();
    return s;
}

} // namespace

void LiveSurfaces::add(AppDelegate& delegate)
{
    Store& store = Store::shared();
    auto* island = new IslandController(islandServices(delegate, store), &delegate);
    // Shared by the two status steps below: it is null until `makeStatus` has run, and null again
    // if the controller is deleted, and `updateStatus` then does nothing.
    auto status = std::make_shared<QPointer<StatusController>>();
    AppDelegate::Surfaces& surfaces = delegate.surfaces();
    surfaces.makeStatus = [&delegate, status] {
        *status = new StatusController([d = QPointer(&delegate)] { if (d) d->togglePanel(); },
                                       [d = QPointer(&delegate)](const CalEvent& event) { if (d) d->onJoin(event); },
                                       &StatusItem::make, &delegate);
    };
    surfaces.updateStatus = [status, &store] {
        if (*status)
            updateStatus(**status, store);
    };
    surfaces.checkMoment = [island] { island->checkMoment(); };
    surfaces.hideIsland = [island] { island->hideIsland(); };
}
