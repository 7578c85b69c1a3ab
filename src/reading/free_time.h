#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <utility>

class Defaults;
class Itinerary;

// The free stretches of the user's working hours, and a few of them worded to paste into a
// message ("Here are a few times that work for me: …").
namespace FreeTime {

using Gap = std::pair<Date, Date>;

// Working hours in minutes after midnight: "workStart" and "workEnd" when they are integers.
[[nodiscard]] int workStart(const Defaults& defaults);
[[nodiscard]] int workEnd(const Defaults& defaults);
[[nodiscard]] int workStart();
[[nodiscard]] int workEnd();

// The gaps of at least `minimum` minutes in the working hours of the day of `day`, not before
// `after`, in time order; none on a day off.
[[nodiscard]] QList<Gap> gaps(Date day, const QList<CalEvent>& events, Date after, int minimum);
// Up to three slots on each of up to three working days of the coming two weeks; times are
// also given in `theirZone` when it differs from ours. Days on a trip are never offered.
[[nodiscard]] QString shareText(const QList<CalEvent>& events, Date now, const std::optional<QTimeZone>& theirZone,
                                const Itinerary* itinerary);

} // namespace FreeTime
