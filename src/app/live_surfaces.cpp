#include "app/live_surfaces.h"

#include "base/defaults.h"
#include "core/prefs.h"
#include "platform/location/location.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "reading/travel.h"
#include "settings/settings_window.h"
#include "shell/activation_policy.h"
#include "shell/island/island_controller.h"
#include "shell/status/status_controller.h"
#include "store/store.h"

LiveSurfaces::LiveSurfaces(StatusController& status, IslandController& island, Store& store, Travel& travel,
                           Defaults& defaults, NoticeHub& hub, Updater& updater)
    : status_(status), island_(island), store_(store), travel_(travel), defaults_(defaults), hub_(hub),
      updater_(updater)
{
}

LiveSurfaces::~LiveSurfaces() = default;

void LiveSurfaces::showSettings()
{
    if (!settings_) {
        settings_ = std::make_unique<SettingsWindow>(SettingsView::Parts {
            store_, travel_, Location::shared(), defaults_, hub_, updater_, loginItem_, [this] { return !status_.isShowing(); }});
        // The task-bar setting takes effect when Settings closes.
        settings_->onClose = [this] {
            const ActivationPolicy wanted =
                Prefs::showInDock(defaults_) ? ActivationPolicy::regular : ActivationPolicy::accessory;
            if (Activation::policy() != wanted)
                Activation::setPolicy(wanted);
        };
    }
    settings_->present();
}

void LiveSurfaces::styleWelcome()
{
    if (settings_)
        settings_->restyle();
}

void LiveSurfaces::updateStatus()
{
    const Rhythm& rhythm = store_.rhythm();
    StatusController::State state;
    state.now = store_.now();
    state.joined = store_.joined();
    state.rhythm = &rhythm;
    state.today = store_.day(state.now);
    state.menuWords = Prefs::menuWords(defaults_);
    state.leaveBy = [&travel = travel_](const CalEvent& event) { return travel.leaveBy(event); };
    state.toolTip = StatusController::toolTip(state.now, store_.visible(), rhythm, &store_.itinerary());
    status_.update(state);
}

void LiveSurfaces::checkMoment()
{
    island_.checkMoment();
}

void LiveSurfaces::hideIsland()
{
    island_.hideIsland();
}
