/*
 * Splits the events of a range into news by day and a short list of returning titles. The
 * constructor filters and sorts the events, asks the rhythm about each one once, fills the days
 * from the unusual ones, then groups the usual ones by cleaned title. A usual title seen on too
 * few days ends up in neither list.
 */
#include "reading/fold.h"

#include "base/day_calendar.h"
#include "core/sky.h"
#include "core/titles.h"
#include "reading/timed.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// A usual title must come back on more days than this to be named.
constexpr qsizetype usualDays = 2;

struct Usual {
    QSet<Date> days;
    // Minute of the day of the title's earliest event in the range; later events don't change it.
    double minute = 0;
    qsizetype order = 0;
};

} // namespace

Fold::Fold(QString heading, const QList<CalEvent>& events, Date from, Date to, const Rhythm& rhythm)
    : title(std::move(heading))
{
    const DayCalendar calendar = DayCalendar::current();
    QList<CalEvent> kept;
    for (const CalEvent& event : events)
        if (event->start >= from && event->start < to && Timed::isTimed(event, calendar)
            && !event.declined())
            kept.append(event);
    std::stable_sort(kept.begin(), kept.end(), [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });

    QList<bool> usualFlags;
    usualFlags.reserve(kept.size());
    for (const CalEvent& event : kept)
        usualFlags.append(rhythm.isUsual(event));

    for (Date day = from; day < to; day = calendar.addingDays(day, 1)) {
        Day listed{day, {}};
        for (qsizetype i = 0; i < kept.size(); ++i)
            if (!usualFlags[i] && calendar.isSameDay(kept[i]->start, day))
                listed.events.append(kept[i]);
        if (!listed.events.isEmpty())
            days.append(std::move(listed));
    }

    QHash<QString, Usual> seen;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (!usualFlags[i])
            continue;
        const QString head = Titles::clean(kept[i]->title).head;
        auto it = seen.find(head);
        // The size is read before the insertion, so titles are numbered 0, 1, 2 in order of first
        // appearance.
        if (it == seen.end())
            it = seen.insert(head, Usual{{}, Sky::minuteOfDay(kept[i]->start), seen.size()});
        // A set of day starts counts two events on one day once: Monday, Tuesday twice and
        // Wednesday make three days.
        it->days.insert(calendar.startOfDay(kept[i]->start));
    }
    QList<std::pair<QString, Usual>> named;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it->days.size() > usualDays)
            named.append({it.key(), *it});
    // Hash iteration has no fixed order, so equal minutes fall back on the order of appearance.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return a.second.minute != b.second.minute ? a.second.minute < b.second.minute : a.second.order < b.second.order;
    });
    for (const auto& [head, _] : named)
        usual.append(head);
}
