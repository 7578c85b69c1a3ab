#include "reading/headline.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "reading/timed.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double week = 604800;
constexpr double laterFrom = 10800;
constexpr int soonMinutes = 20;
constexpr int tripLookDays = 7;

QString head(const CalEvent& event)
{
    return Titles::clean(event.title).head;
}

QString weekdayName(Date date)
{
    return Formats::current().format(date, QStringLiteral("EEEE"));
}

QString monthDay(Date date)
{
    return Formats::current().formatSkeleton(date, QStringLiteral("MMMd"));
}

// The day-and-time phrase of a date, counted from today.
QString when(Date date, Date now, const DayCalendar& calendar)
{
    const QString time = TimeText::full(date);
    const int days = calendar.daysBetween(now, date);
    if (days == 0)
        return QStringLiteral("at ") + time;
    if (days == 1)
        return QStringLiteral("tomorrow at ") + time;
    if (days >= 2 && days <= 6)
        return weekdayName(date) + QStringLiteral(" at ") + time;
    return monthDay(date) + QStringLiteral(" at ") + time;
}

// The timed, not declined events that pass `near`, by start; pointers, since the sentence reads
// only a few. `near` is asked first: it drops most of a full calendar for a couple of comparisons.
template <typename Near>
QList<const CalEvent*> timedList(const QList<CalEvent>& events, const DayCalendar& calendar, Near near)
{
    QList<const CalEvent*> timed;
    for (const CalEvent& event : events)
        if (near(event) && Timed::isTimed(event, calendar) && !event.declined())
            timed.append(&event);
    std::stable_sort(timed.begin(), timed.end(), [](const CalEvent* a, const CalEvent* b) { return a->start < b->start; });
    return timed;
}

QString travelling(const Itinerary::Place& here, Date now, const QList<const CalEvent*>& timed, const Rhythm& rhythm,
                   const Itinerary& itinerary, const DayCalendar& calendar)
{
    const CalEvent* best = nullptr;
    for (const CalEvent* event : timed) {
        if (event->end <= now || rhythm.isGround(*event))
            continue;
        const auto there = itinerary.byDay.constFind(Itinerary::key(event->start, calendar));
        if (there != itinerary.byDay.cend() && !Itinerary::flight(*event) && itinerary.isBackHome(*event, *there))
            continue;
        if (!best || event->start < best->start)
            best = event;
    }
    QString sentence = here.name + QStringLiteral(", ") + itinerary.offsetWords(here, now) + QStringLiteral(" of home.");
    if (!best)
        return sentence;
    if (best->start <= now && now < best->end)
        return sentence + QStringLiteral(" Now: ") + head(*best) + QStringLiteral(" until ") + TimeText::full(best->end) + u'.';
    return sentence + QStringLiteral(" Next: ") + head(*best) + u' ' + when(best->start, now, calendar) + u'.';
}

// " Trip: Tokyo from Friday, 9 hours ahead." for the first trip day of the coming week.
std::optional<QString> tripTail(Date now, const Itinerary& itinerary, const DayCalendar& calendar)
{
    const Date today = calendar.startOfDay(now);
    Date day = today;
    for (int step = 0; step < tripLookDays; ++step) {
        day = calendar.addingDays(day, 1);
        const auto found = itinerary.byDay.constFind(Itinerary::key(day, calendar));
        if (found == itinerary.byDay.cend())
            continue;
        const int days = calendar.daysBetween(today, day);
        const QString dayWords = days == 1 ? QStringLiteral("tomorrow")
            : days == tripLookDays         ? QStringLiteral("from ") + monthDay(day)
                                           : QStringLiteral("from ") + weekdayName(day);
        return QStringLiteral(" Trip: ") + found->name + u' ' + dayWords + QStringLiteral(", ")
            + itinerary.offsetWords(*found, day) + u'.';
    }
    return std::nullopt;
}

} // namespace

namespace Headline {

QString line(Date now, const QList<CalEvent>& events, const Rhythm& rhythm, bool /*closing*/,
             const Itinerary* itinerary)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date weekAhead = now + week;

    if (itinerary)
        if (const auto here = itinerary->place(now))
            return travelling(*here, now, timedList(events, calendar, [now](const CalEvent& event) { return event.end > now; }),
                              rhythm, *itinerary, calendar);

    // Every event read below is on now, later today or starts within the week.
    const QList<const CalEvent*> timed = timedList(events, calendar, [now, weekAhead](const CalEvent& event) {
        return (event.end > now || event.start > now) && event.start < weekAhead;
    });

    const CalEvent* current = nullptr;
    for (const CalEvent* event : timed)
        if (event->start <= now && now < event->end && !rhythm.isGround(*event) && (!current || event->start > current->start))
            current = event;

    QString base;
    std::optional<QString> shown;
    if (current) {
        base = QStringLiteral("Now: ") + head(*current) + QStringLiteral(" until ") + TimeText::full(current->end) + u'.';
        shown = current->id;
    } else {
        const auto found = std::find_if(timed.cbegin(), timed.cend(), [&](const CalEvent* event) {
            return calendar.isSameDay(event->start, now) && event->start > now && !rhythm.isGround(*event);
        });
        if (found != timed.cend()) {
            const CalEvent& next = **found;
            const auto minutes = qint64(std::ceil((next.start - now) / 60));
            base = minutes <= soonMinutes
                ? QStringLiteral("Next: ") + head(next) + QStringLiteral(" in ") + QString::number(minutes) + QStringLiteral(" min.")
                : QStringLiteral("Next: ") + head(next) + QStringLiteral(" at ") + TimeText::full(next.start) + u'.';
            shown = next.id;
        }
    }
    if (!shown)
        base = QStringLiteral("No more events today.");

    if (itinerary)
        if (const auto tail = tripTail(now, *itinerary, calendar))
            return base + *tail;

    if (!shown) {
        const auto coming = std::find_if(timed.cbegin(), timed.cend(), [&](const CalEvent* event) {
            return event->start > now && event->start < weekAhead && !rhythm.isGround(*event);
        });
        if (coming == timed.cend())
            return base;
        return base + QStringLiteral(" Next: ") + head(**coming) + u' ' + when((*coming)->start, now, calendar) + u'.';
    }
    const auto later = std::find_if(timed.cbegin(), timed.cend(), [&](const CalEvent* event) {
        return event->start >= now + laterFrom && event->start < weekAhead && !rhythm.isUsual(*event) && event->id != *shown;
    });
    if (later == timed.cend())
        return base;
    return base + QStringLiteral(" Later: ") + head(**later) + u' ' + when((*later)->start, now, calendar) + u'.';
}

bool hasMore(Date today, const QList<CalEvent>& events)
{
    const DayCalendar calendar = DayCalendar::current();
    return std::any_of(events.cbegin(), events.cend(), [&](const CalEvent& event) {
        return event.end > today && calendar.isSameDay(event.start, today) && Timed::isTimed(event, calendar)
            && !event.declined();
    });
}

} // namespace Headline
