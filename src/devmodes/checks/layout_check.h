#pragma once

class CheckReport;

// `--layout-check`: where the week layout puts two fixed sample weeks of 2026: events across
// midnight, and a trip to Kuala Lumpur whose days keep that city's clock.
namespace LayoutCheck {

bool run(CheckReport& report);

} // namespace LayoutCheck
