/*
 * Divides a day's events around the fixed moment in now and picks row styles from the optional
 * rhythm. Events count as half open: one starting exactly at now is running and one ending exactly
 * then is over, so a running event is in neither the coming nor the finished list. aheadOf works
 * from its arguments alone.
 */
#include "reading/day_model.h"

#include "base/day_calendar.h"
#include "reading/timed.h"

#include <algorithm>

namespace {

constexpr int aheadDays = 7;

} // namespace

std::optional<CalEvent> DayModel::current() const
{
    const CalEvent* best = nullptr;
    for (const CalEvent& event : today)
        if (!event->isAllDay && event->start <= now && now < event->end && (!best || event->end < (*best)->end))
            best = &event;
    return best ? std::optional<CalEvent>(*best) : std::nullopt;
}

QList<CalEvent> DayModel::upcoming() const
{
    QList<CalEvent> result;
    for (const CalEvent& event : today)
        if (event->start > now)
            result.append(event);
    return result;
}

QList<CalEvent> DayModel::done() const
{
    QList<CalEvent> result;
    for (const CalEvent& event : today)
        if (event->end <= now)
            result.append(event);
    return result;
}

DayRowStyle DayModel::style(const CalEvent& event) const
{
    if (!rhythm)
        return DayRowStyle::plain;
    // Ground is asked before usual, so an event that is both is drawn as routine.
    if (rhythm->isGround(event))
        return DayRowStyle::routine;
    return rhythm->isUsual(event) ? DayRowStyle::plain : DayRowStyle::news;
}

QList<CalEvent> DayModel::aheadOf(Date now, const QList<CalEvent>& events)
{
    const DayCalendar calendar = DayCalendar::current();
    // Counting begins with tomorrow and finish is excluded: on a Monday the list runs from Tuesday
    // through the next Monday.
    const Date begin = calendar.addingDays(calendar.startOfDay(now), 1);
    const Date finish = calendar.addingDays(begin, aheadDays);
    QList<CalEvent> result;
    for (const CalEvent& event : events)
        if (Timed::isTimed(event, calendar) && begin <= event->start && event->start < finish)
            result.append(event);
    std::stable_sort(result.begin(), result.end(), [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });
    return result;
}
