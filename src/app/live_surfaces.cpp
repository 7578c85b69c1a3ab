#include "app/live_surfaces.h"

#include "app/live_panel.h"
#include "base/defaults.h"
#include "command/command_window.h"
#include "core/prefs.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "reading/travel.h"
#include "shell/island/island_controller.h"
#include "shell/status/status_controller.h"
#include "store/store.h"

LiveSurfaces::LiveSurfaces(StatusController& status, IslandController& island, LivePanel& panel,
                           CommandWindow& command, Store& store, Travel& travel, Defaults& defaults,
                           std::function<void()> welcome)
    : status_(status), island_(island), panel_(panel), command_(command), store_(store), travel_(travel),
      defaults_(defaults), welcome_(std::move(welcome))
{
}

void LiveSurfaces::showCommand()
{
    command_.showCommand();
}

bool LiveSurfaces::panelShown() const
{
    return panel_.window().isShown();
}

void LiveSurfaces::showPanel()
{
    panel_.window().showPanel();
}

void LiveSurfaces::hidePanel()
{
    panel_.window().hidePanel();
}

void LiveSurfaces::styleCard()
{
    panel_.window().styleCard();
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

QMenu& LiveSurfaces::statusMenu()
{
    return status_.menu();
}

void LiveSurfaces::hideIsland()
{
    island_.hideIsland();
}
