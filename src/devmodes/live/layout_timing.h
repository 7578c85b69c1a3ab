#pragma once

#include <QString>

// The week layout's cost on the store's cached events, with and without the strip of days a
// day slide lays out on each side.
namespace LayoutTiming {

struct Figures {
    qsizetype events = 0;
    double restMs = 0;
    double stripMs = 0;
};

// Twenty layouts of this week from today, then twenty with seven days on each side, each reading
// the clock and the store's routine and itinerary afresh; the store is not refreshed.
Figures measure();
// "layout on 12 events: rest 1.2 ms, swipe strip 3.4 ms".
QString line(const Figures& figures);

} // namespace LayoutTiming
