#pragma once

#include "devmodes/stress/stress_scenario.h"

#include <QList>

namespace Stress {

class ScenarioBuilder;

// Appends the twelve scenarios after "midnight", from "inverted" to "taught", in their order.
void addFurtherScenarios(ScenarioBuilder& builder, QList<Scenario>& scenarios);

} // namespace Stress
