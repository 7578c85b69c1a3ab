#pragma once

#include "base/date.h"

#include <QString>
#include <QTimeZone>

#include <optional>

// Clock times, ranges, hour labels and durations in one style for every surface, following the
// user's locale (12- or 24-hour) and showing times in another zone when its offset differs
// from this computer's. Formatters come from Formats, which keeps them per pattern and zone and
// is safe from any thread, so these functions are too.
namespace TimeText {

// The locale's short time style, no date ("9:05 AM", "09:05").
QString full(Date date);
// The compact clock without day period: "h:mm" in 12-hour locales, else as `full`.
QString brief(Date date);
// Whether the locale shows a 24-hour clock: 13:00 in `full` carries no PM symbol.
bool is24h();

// As `full`, but in `zone` when its offset at `date` differs from the current zone's.
QString clock(Date date, const std::optional<QTimeZone>& zone);
// As `brief`, by the same zone rule.
QString brief(Date date, const std::optional<QTimeZone>& zone);
// "9:00–10:30 AM": the start compact when both ends lie on the same side of noon.
QString range(Date start, Date end);
// Both ends compact in `zone` when the zone rule applies at the start, else `range(start, end)`.
QString range(Date start, Date end, const std::optional<QTimeZone>& zone);
// An hour rule's label: "09"/"13" in 24-hour locales, else "noon", "3", or "3 PM" with suffix.
QString hour(int hour, bool suffix);
// "45 min", "2h", "1h 05m".
QString minutes(int minutes);

} // namespace TimeText
