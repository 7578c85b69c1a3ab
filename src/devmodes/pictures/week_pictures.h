#pragma once

#include "base/date.h"
#include "reading/fold.h"
#include "week/week_view.h"

#include <QDir>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

class Rhythm;

// The week pictures that begin their grid on the moment's own day: the events they show and
// the fold of the week's days before it.
namespace Snapshots {

// The events that overlap the seven days from the start of `now`'s day, in their order.
QList<CalEvent> sevenDaysFrom(const QList<CalEvent>& events, Date now);
// The calendar week's days before the grid's first: up to `now`'s day while it has events
// ahead, else up to the next day; none when the week starts there. "This week" on a Saturday,
// or a Friday with nothing left, "Earlier this week" otherwise.
std::optional<Fold> earlierFold(const QList<CalEvent>& events, Date now, const Rhythm& rhythm);
// The whole week view drawn at exactly `size` points into "<name>.png".
void writeWeek(const WeekView::Inputs& inputs, QSizeF size, const QDir& folder, const QString& name);

} // namespace Snapshots
