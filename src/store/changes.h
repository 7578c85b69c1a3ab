#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "store/change.h"
#include "store/seen.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// The pure rules of the change watch: which events are watched, which of them moved, which
// vanished and need their source asked, and how a series' reports fold into one.
namespace Changes {

struct Diff {
    QList<Change> changes;                // already folded
    QList<QPair<QString, Seen>> suspects; // event id and what was seen of it
};

// The watch index of `events`: the timed, future meetings with other people that the user
// neither organises nor declined, and that are not reminders.
SeenIndex seen(const QList<CalEvent>& events, Date now);

// Compares the last index with freshly read events. `mine` holds the keys of the user's own
// recent edits (event id, lowercased title "|" calendar id, iCalendar UID); `calendars` the
// calendars read in this pass; `oldEnd` the end of the window the old index came from.
Diff diff(const SeenIndex& old, const QList<CalEvent>& fresh, Date now, const QSet<QString>& mine,
          const QSet<QString>& calendars, Date oldEnd);

// One report per title, calendar and kind: the earliest, counting the group's members.
QList<Change> fold(const QList<Change>& changes);

} // namespace Changes
