#pragma once

#include "platform/calendarstore/recurrence_rule.h"
#include "platform/calendarstore/wall_zone.h"

#include <libical/ical.h>

// RecurrenceRule to and from iCalendar's RRULE. Use with IcalLock held.
namespace IcalRules {

// `zone` reads an UNTIL that is not in UTC (floating, or a date).
RecurrenceRule fromIcal(const icalrecurrencetype& rule, const WallZone& zone);
// An UNTIL is written as a date for day events, in UTC when the series has a zone, else as
// a floating time, as iCalendar wants it to match DTSTART.
icalrecurrencetype toIcal(const RecurrenceRule& rule, const WallZone& zone, bool isDate);

// The rule with its UNTIL as a wall time of the series' zone (a date for day events), so
// libical's iterator, which compares wall times, stops where the series really ends.
icalrecurrencetype withWallUntil(icalrecurrencetype rule, const WallZone& zone, bool isDate);

} // namespace IcalRules
