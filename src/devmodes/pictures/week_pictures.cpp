/*
 * Picks the events, the fold and the final drawing for a week picture whose grid begins on the
 * current day.
 */
#include "devmodes/pictures/week_pictures.h"

#include "base/day_calendar.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/snapshots.h"
#include "reading/headline.h"
#include "week/week_model.h"

namespace Snapshots {

QList<CalEvent> sevenDaysFrom(const QList<CalEvent>& events, Date now)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date from = calendar.startOfDay(now);
    const Date to = calendar.addingDays(from, 7);
    QList<CalEvent> shown;
    for (const CalEvent& event : events) {
        // Both bounds are strict: an event ending exactly at today's midnight is out, one running
        // past it from yesterday is in, and one starting at midnight seven days on is out.
        if (event->start < to && event->end > from)
            shown.append(event);
    }
    return shown;
}

std::optional<Fold> earlierFold(const QList<CalEvent>& events, Date now, const Rhythm& rhythm)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date first = WeekModel::weekStart(now);
    const bool more = Headline::hasMore(now, events);
    const Date today = calendar.startOfDay(now);
    const Date until = more ? today : calendar.addingDays(today, 1);
    // On the week's first day with events still ahead, both bounds are the same midnight and
    // nothing is left to fold.
    if (until <= first)
        return std::nullopt;
    const int weekday = calendar.weekday(now);
    // Saturday counts as whole even with events ahead, though the fold then stops at Saturday's
    // start.
    const bool whole = weekday == 7 || (weekday == 6 && !more);
    return Fold(whole ? QStringLiteral("This week") : QStringLiteral("Earlier this week"), events, first, until,
                rhythm);
}

void writeWeek(const WeekView::Inputs& inputs, QSizeF size, const QDir& folder, const QString& name)
{
    WeekView view(inputs);
    write(Picture::of(view, size), folder, name);
}

} // namespace Snapshots
