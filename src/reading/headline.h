#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QList>
#include <QString>

class Itinerary;
class Rhythm;

// One English sentence about the user's day: what is on now or next, one later thing worth
// knowing and a coming trip; while travelling it leads with where the user is.
namespace Headline {

// `closing` is taken for the callers' sake; the sentence does not depend on it.
[[nodiscard]] QString line(Date now, const QList<CalEvent>& events, const Rhythm& rhythm, bool closing,
                           const Itinerary* itinerary);
// Whether the day of `today` still has a timed event that is not over.
[[nodiscard]] bool hasMore(Date today, const QList<CalEvent>& events);

} // namespace Headline
