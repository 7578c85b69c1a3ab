#pragma once

#include "reading/day_model.h"

#include <QSizeF>

#include <array>

namespace Stress {

struct Workbench;

// The picture steps: each builds its views from the workbench, in the light look with every
// event's action none and every callback doing nothing, and draws them through `render`.
namespace StressPictures {

// Today's panel model: today's timed events, tomorrow's first, the week ahead, and the notices
// (the trip's, when there is one, and always a long cancellation).
DayModel dayModel(const Workbench& w);

// The week window's sizes, the first one written.
inline constexpr std::array<QSizeF, 5> weekSizes{
    QSizeF(1272, 777), QSizeF(760, 520), QSizeF(420, 300), QSizeF(2560, 1440), QSizeF(1, 1)};

// The week window over the week's events at one size, "-week-<width>".
void week(const Workbench& w, QSizeF size);
// Zoomed in, with no fold or headline, "-week-zoom".
void weekZoomed(const Workbench& w);
// "-panel", written.
void panel(const Workbench& w, const DayModel& day);
// Tomorrow's page, "-day".
void dayPage(const Workbench& w);
// The month page at 1272 × 737 ("-month", written) and 300 × 200 ("-month-tiny").
void month(const Workbench& w);
// The year page at 1272 × 737 ("-year") and 200 × 120 ("-year-tiny").
void year(const Workbench& w);
// The three faces from a snapshot of the live events ("-widget-large" written), then a stale
// medium face without items.
void widget(const Workbench& w);
// The trip review, "-away", written; nothing without a trip.
void away(const Workbench& w);
// The command bar over each of the first twelve phrases, "-cmd".
void command(const Workbench& w);
// The welcome window's summary of what was found, "-first".
void firstRun(const Workbench& w);

} // namespace StressPictures

} // namespace Stress
