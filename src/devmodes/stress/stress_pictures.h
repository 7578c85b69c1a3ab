#pragma once

#include "reading/day_model.h"

namespace Stress {

struct Workbench;

// The picture steps: each builds its views from the workbench, in the light look with every
// event's action none and every callback doing nothing, and draws them through `render`.
namespace StressPictures {

// Today's panel model: today's timed events, tomorrow's first, the week ahead, and the notices
// (the trip's, when there is one, and always a long cancellation).
DayModel dayModel(const Workbench& w);

// "-panel", written.
void panel(const Workbench& w, const DayModel& day);
// Tomorrow's page, "-day".
void dayPage(const Workbench& w);
// The three faces from a snapshot of the live events ("-widget-large" written), then a stale
// medium face without items.
void widget(const Workbench& w);
// The command bar over each of the first twelve phrases, "-cmd".
void command(const Workbench& w);

} // namespace StressPictures

} // namespace Stress
