#pragma once

#include "base/date.h"
#include "platform/calendarstore/wall_zone.h"

#include <QByteArray>
#include <QString>

#include <libical/ical.h>

#include <memory>
#include <optional>
#include <vector>

// Small pieces of libical work that reading and writing share. Use with IcalLock held.
namespace IcalParts {

struct Free {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, Free>;

// The file's calendar: a byte-order mark is skipped, CRLF and LF both read, overlong lines are
// folded first (libical's parser slows down with the square of a line's length; folding gives
// the same values), and a bare VEVENT is wrapped in a calendar. Nothing when the text holds no
// calendar.
Component parseCalendar(QByteArray text);

// The VEVENTs of one UID: the series (or single event) and its changed occurrences. An event
// without a UID is a group of its own. Where one event or one changed occurrence is written
// more than once, the revision that wins is kept and the others are `superseded`: the higher
// SEQUENCE, then the later LAST-MODIFIED (else DTSTAMP), then the later in the file.
struct Group {
    QString uid;
    int position = 0; // which VEVENT of the file (from 0) begins the group
    icalcomponent* master = nullptr;
    std::vector<icalcomponent*> overrides;
    std::vector<icalcomponent*> superseded;
};
// In order of first appearance in the file.
std::vector<Group> groups(icalcomponent* calendar, const QTimeZone& local);

// Whether a date or date-time names a day that exists, with a time of day that does.
bool isValid(const icaltimetype& value);

std::optional<QString> text(icalcomponent* event, icalproperty_kind kind);
// A property's value written out as text.
QString valueText(icalproperty* property);
QString uid(icalcomponent* event);
bool isCancelled(icalcomponent* event);

// When and how long an event is. Nothing without a DTSTART.
struct Timing {
    WallZone zone;
    icaltimetype wallStart;
    Date start;
    Date end;
    bool isAllDay = false;
    int days = 0;        // all-day length in days
    double seconds = 0;  // timed length

    // The start and end of an occurrence that starts at `wall` (a wall time in `zone`).
    [[nodiscard]] std::pair<Date, Date> occurrenceAt(const icaltimetype& wall) const;
};
std::optional<Timing> timing(icalcomponent* event, icalcomponent* calendar, const QTimeZone& local);

// A property's RRULE; an UNTIL that names no time that can exist is left out (`dropped` tells).
icalrecurrencetype rule(icalproperty* property, bool* dropped = nullptr);

// A date-time property (RECURRENCE-ID, one EXDATE) as a moment, in its own zone.
Date momentOf(icalproperty* property, const icaltimetype& value, icalcomponent* calendar,
              const QTimeZone& local);
// The original start of the occurrence a changed one (its RECURRENCE-ID) stands for in the
// series `master`, if known.
std::optional<Date> recurrenceId(icalcomponent* event, icalcomponent* master, icalcomponent* calendar,
                                 const QTimeZone& local);

} // namespace IcalParts
