/*
 * Boils the calendar down to the few facts the welcome window shows. read counts the coming events
 * and passes the rest on: habitsOf groups the routine events by title, keeps the largest groups
 * and lets habit phrase each one, while tripsOf walks the itinerary's stretches. One DayCalendar
 * is fetched at the start and handed to all of them, so weekdays, clock times and months are
 * worked out alike.
 */
#include "settings/first_run_found.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/prefs.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace {

// Also guarantees habit a list that is not empty.
constexpr int habitMinimum = 3;
constexpr int habitLimit = 5;
constexpr int tripDays = 60;
// Counted after repeated places are merged, so repeats don't use up the limit.
constexpr int tripLimit = 3;

// The routine timed events grouped by their cleaned title head, each group in input order.
QHash<QString, QList<const CalEvent*>> routineGroups(const QList<CalEvent>& events, const Rhythm& rhythm)
{
    // The pointers lead into the events list, so the groups are valid as long as that list is
    // neither changed nor destroyed.
    QHash<QString, QList<const CalEvent*>> groups;
    for (const CalEvent& event : events) {
        if (!event->isAllDay && rhythm.isUsual(event))
            groups[Titles::clean(event->title).head].append(&event);
    }
    return groups;
}

// Clock times are counted by their minute of the day, and only the commonest is written out.
FirstRunFound::Habit habit(const QString& title, const QList<const CalEvent*>& events, const DayCalendar& calendar,
                           const FirstRunFound::Shape& shape)
{
    QSet<int> weekdays;
    QHash<int, int> minutes;
    // events must hold at least one entry, which the minimum in habitsOf ensures.
    const CalEvent* commonest = events.first();
    int most = 0;
    for (const CalEvent* event : events) {
        const DayCalendar::Components parts = calendar.components((*event)->start);
        weekdays.insert(parts.weekday);
        // A later time has to beat the leader, not just equal it, so on a tie the time that
        // reached the count first stays. Starts at 9:00, 9:30, 9:30 and 9:00 are minutes 540, 570,
        // 570 and 540: 570 reaches 2 first, and the last 540 only draws level, so 9:30 is written.
        if (const int count = ++minutes[parts.hour * 60 + parts.minute]; count > most) {
            most = count;
            commonest = event;
        }
    }
    return {title, FirstRunFound::days(weekdays) + QStringLiteral(" at ") + TimeText::full((*commonest)->start),
            shape(*events.first())};
}

QList<FirstRunFound::Habit> habitsOf(const QList<CalEvent>& events, const Rhythm& rhythm, const DayCalendar& calendar,
                                   const FirstRunFound::Shape& shape)
{
    const QHash<QString, QList<const CalEvent*>> groups = routineGroups(events, rhythm);
    QList<QString> kept;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (it.value().size() >= habitMinimum)
            kept.append(it.key());
    }
    // A QHash has no fixed order, so equal sizes are settled by title; otherwise the habits shown
    // could change from run to run.
    std::sort(kept.begin(), kept.end(), [&groups](const QString& a, const QString& b) {
        const qsizetype left = groups[a].size();
        const qsizetype right = groups[b].size();
        return left != right ? left > right : a < b;
    });
    QList<FirstRunFound::Habit> found;
    // first(n) must not ask for more than the list holds, hence the min: 2 titles give 2, 8 give
    // 5.
    for (const QString& title : kept.first(std::min<qsizetype>(kept.size(), habitLimit)))
        found.append(habit(title, groups[title], calendar, shape));
    return found;
}

QString tripDates(const Itinerary::Stretch& stretch, const DayCalendar& calendar)
{
    const Formats& formats = Formats::current();
    const QString start = formats.formatSkeleton(stretch.from, QStringLiteral("MMMd"));
    if (stretch.to <= stretch.from)
        return start;
    // The month is written once when both ends share it: in English "Mar 3 to 9", but "Mar 28 to
    // Apr 2".
    const bool sameMonth = calendar.components(stretch.from).month == calendar.components(stretch.to).month;
    const QString end = formats.formatSkeleton(stretch.to, sameMonth ? QStringLiteral("d") : QStringLiteral("MMMd"));
    return start + QStringLiteral(" to ") + end;
}

QList<FirstRunFound::Trip> tripsOf(const Itinerary& itinerary, Date now, const DayCalendar& calendar)
{
    QList<FirstRunFound::Trip> found;
    for (const Itinerary::Stretch& stretch : itinerary.trips(now, calendar.addingDays(now, tripDays))) {
        // Compares with the last place kept, so Paris, Paris, Rome, Paris becomes Paris, Rome,
        // Paris. The merged entry keeps the dates of its first stretch.
        if (!found.isEmpty() && found.last().place == stretch.place.name)
            continue;
        found.append({stretch.place.name, tripDates(stretch, calendar)});
    }
    return found.first(std::min<qsizetype>(found.size(), tripLimit));
}

} // namespace

FirstRunFound FirstRunFound::read(const QList<CalEvent>& events, int calendars, const Itinerary& itinerary,
                                  const Rhythm& rhythm, Date now, const Shape& shape)
{
    const DayCalendar calendar = DayCalendar::current();
    FirstRunFound found;
    found.calendars = calendars;
    found.events = int(std::count_if(events.begin(), events.end(), [now](const CalEvent& e) { return e->start >= now; }));
    found.habits = habitsOf(events, rhythm, calendar, shape);
    found.trips = tripsOf(itinerary, now, calendar);
    found.home = Formats::current().zoneName(Prefs::homeZone());
    return found;
}

// weekdays must not be empty, since the last name is taken off the list at the end. The fixed
// phrases are tried first, and they need an exact match: Monday to Thursday is spelled out.
QString FirstRunFound::days(const QSet<int>& weekdays)
{
    if (weekdays.size() == 7)
        return QStringLiteral("Every day");
    if (weekdays == QSet<int>{2, 3, 4, 5, 6})
        return QStringLiteral("Weekdays");
    if (weekdays == QSet<int>{1, 7})
        return QStringLiteral("Weekends");
    const Formats& formats = Formats::current();
    // The names start with Sunday at index 0, so weekday 3 reads index 2.
    if (weekdays.size() == 1)
        return formats.weekdayNames(Formats::Width::Wide).value(*weekdays.begin() - 1) + QLatin1Char('s');
    // The sort key (day + 5) % 7 turns Monday, 2, into 0, Saturday, 7, into 5 and Sunday, 1, into
    // 6.
    QList<int> ordered(weekdays.begin(), weekdays.end());
    // Monday first and Sunday last, whatever the user's first day of the week.
    std::sort(ordered.begin(), ordered.end(), [](int a, int b) { return (a + 5) % 7 < (b + 5) % 7; });
    const QStringList names = formats.weekdayNames(Formats::Width::Abbreviated);
    QStringList shown;
    for (int weekday : ordered)
        shown.append(names.value(weekday - 1));
    // Taken off before joining, so the commas stand between the other names and "and" comes before
    // the last.
    const QString last = shown.takeLast();
    return shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}
