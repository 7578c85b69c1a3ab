#pragma once

#include "almanac/almanac.h"
#include "base/day_calendar.h"
#include "devmodes/stress/stress_scenario.h"
#include "reading/away.h"
#include "reading/fold.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "settings/first_run_found.h"

#include <QDir>
#include <QList>
#include <QString>

#include <optional>

namespace Stress {

// The working values of one scenario's run, made afresh for each scenario: the reading steps
// fill them in turn and the picture steps draw from them.
struct Workbench {
    Workbench(const Scenario& scenario_, QDir folder_) : scenario(scenario_), folder(std::move(folder_)) {}

    const Scenario& scenario;
    QDir folder;
    DayCalendar calendar = DayCalendar::current();
    // The events the user has not declined, in the scenario's order.
    QList<CalEvent> live;
    Rhythm rhythm;
    Itinerary itinerary;
    std::optional<Away> away;
    QString headline;
    Date weekStart;
    std::optional<Fold> fold;
    Almanac almanac = Almanac::empty();
    // What the welcome window would say it found.
    FirstRunFound found;
    // The live events that overlap the seven days from the week start.
    QList<CalEvent> week;

    [[nodiscard]] Date now() const { return scenario.now; }
    [[nodiscard]] QString picture(const QString& suffix) const { return scenario.name + suffix; }
};

} // namespace Stress
