#pragma once

#include "core/cal_event.h"

#include <QList>
#include <QSet>
#include <QString>

// One copy per meeting: the same meeting often arrives from the system calendar and from a
// Google account signed in directly, or from two calendars showing one invitation.
namespace Merge {

// One copy per meeting (title and start minute), the copy that carries the most, in merge
// order. Hidden calendars' events stay; their copies lose to any other.
[[nodiscard]] QList<CalEvent> events(QList<CalEvent> events, const QSet<QString>& hidden);
// The ids of the events that differ between two lists: added, dropped or changed.
[[nodiscard]] QSet<QString> changedIDs(const QList<CalEvent>& before, const QList<CalEvent>& after);
// By start, then end, then id.
[[nodiscard]] bool order(const CalEvent& a, const CalEvent& b);
// By start, then id.
[[nodiscard]] bool multiDayOrder(const CalEvent& a, const CalEvent& b);

} // namespace Merge
