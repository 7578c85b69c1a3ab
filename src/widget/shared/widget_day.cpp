/*
 * Sorts a snapshot's items by start and deals them out, for one fixed moment, into what the widget
 * speaks of and what it lists. The constructor does this in one go: it picks the focus first, then
 * what runs beside it, then the routine, today and later lists, because those passes compare
 * against the focus. The queries below only read the finished fields.
 */
#include "widget/shared/widget_day.h"

#include "base/formats.h"

#include <algorithm>
#include <cmath>

namespace {

using Item = WidgetDay::Item;

constexpr double urgentLeave = 3600; // a leave-by this close makes its event urgent
constexpr double urgentCall = 900;   // so does a call starting this soon

// An item without a value counts as an event here; the constructor's reads asks instead whether a
// value is there at all.
bool isGround(const Item& item)
{
    return item.ground.value_or(false);
}

// Whole minutes from `from` to `to`, rounded up.
int minutesUntil(Date from, Date to)
{
    // 61 seconds give 2. A time just passed gives 0 and one further back a negative number, which
    // gap() needs for its leave-by.
    return int(std::ceil((to - from) / 60));
}

bool isUrgent(const Item& item, Date now)
{
    if (!(item.start > now))
        return false;
    // A leave-by already past gives a negative difference, so the event stays urgent until it
    // starts.
    if (item.leaveBy && *item.leaveBy - now <= urgentLeave)
        return true;
    return item.isCall && item.start - now <= urgentCall;
}

// Of the items of one kind in progress at `now`, the one that ends first.
std::optional<Item> inProgress(const QList<Item>& sorted, Date now, bool ground)
{
    std::optional<Item> found;
    for (const Item& item : sorted) {
        // The start counts as in progress and the end does not: of two events that meet at 10:00,
        // only the second is found at 10:00.
        if (isGround(item) != ground || item.start > now || !(item.end > now))
            continue;
        if (!found || item.end < found->end)
            found = item;
    }
    return found;
}

QList<Item> sortedByStart(QList<Item> items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    return items;
}

} // namespace

WidgetDay::WidgetDay(const WidgetSnapshot& snapshot, Date moment) : now(moment)
{
    const QList<Item> sorted = sortedByStart(snapshot.items);
    reads = std::any_of(sorted.begin(), sorted.end(), [](const Item& item) { return item.ground.has_value(); });

    std::optional<Item> urgent;
    std::optional<Item> next;
    for (const Item& item : sorted) {
        if (!urgent && isUrgent(item, now))
            urgent = item;
        if (!next && !isGround(item) && item.start > now)
            next = item;
    }
    const std::optional<Item> event = inProgress(sorted, now, false);
    const std::optional<Item> block = inProgress(sorted, now, true);

    // An urgent item takes the focus from an event in progress, which then moves to during. An
    // event in progress that keeps the focus leaves during empty, even while a routine block runs.
    focus = urgent ? urgent : event ? event : next;
    if (urgent)
        during = event ? event : block;
    else if (!event)
        during = block;

    for (const Item& item : sorted) {
        if (!isGround(item) || !(item.end > now))
            continue;
        // A block from before midnight that still runs can set this flag, yet it stays out of the
        // routine list, which takes blocks starting today.
        if (focus && item.start < focus->start)
            routineBefore = true;
        if (isToday(item.start))
            routine.append(item);
    }

    for (const Item& item : sorted) {
        if (!(item.start > now) || isGround(item) || (focus && item.id == focus->id))
            continue;
        if (isToday(item.start)) {
            today.append(item);
            continue;
        }
        // With readings in the snapshot, later days keep only items whose usual is exactly false;
        // any other state drops them.
        if (reads && item.usual != std::optional<bool>(false))
            continue;
        const Date day = calendar.startOfDay(item.start);
        // The items come in order of start, so comparing with the last group is enough to gather a
        // day.
        if (laterDays.isEmpty() || laterDays.last().day != day)
            laterDays.append({day, {item}});
        else
            laterDays.last().items.append(item);
    }
}

bool WidgetDay::isToday(Date date) const
{
    return calendar.isSameDay(date, now);
}

bool WidgetDay::focusOnLaterDay() const
{
    return focus && focus->start > now && !isToday(focus->start);
}

std::optional<WidgetDay::Action> WidgetDay::action() const
{
    if (!focus || (focus->start > now && !isToday(focus->start)))
        return std::nullopt;
    // The difference turns negative once the call runs, so its end must bound it: a call from
    // 14:00 to 15:00 offers Join from 13:45 until 15:00.
    if (focus->isCall && focus->start - now <= urgentCall && now < focus->end)
        return Action{Action::Kind::join, false, {}};
    if (focus->leaveBy && now < focus->start && *focus->leaveBy - now <= urgentLeave)
        return Action{Action::Kind::leave, *focus->leaveBy <= now, *focus->leaveBy};
    return std::nullopt;
}

WidgetDay::Gap WidgetDay::gap() const
{
    if (!focus)
        return {QStringLiteral("Free"), {}, QStringLiteral("no upcoming events"), false};
    if (focusOnLaterDay())
        return {QStringLiteral("Free"), {}, QStringLiteral("rest of today"), false};
    if (focus->start <= now) {
        const int left = minutesUntil(now, focus->end);
        if (left >= 60)
            return {hours(left), {}, QStringLiteral("left"), false};
        return {QString::number(std::max(left, 1)), QStringLiteral("min"), QStringLiteral("left"), false};
    }
    if (focus->leaveBy && *focus->leaveBy - now < urgentLeave) {
        const int leave = minutesUntil(now, *focus->leaveBy);
        if (leave < 1)
            return {QStringLiteral("Leave"), {}, QStringLiteral("now"), true};
        return {QString::number(leave), QStringLiteral("min"), QStringLiteral("until you leave"), leave < 10};
    }
    const int start = minutesUntil(now, focus->start);
    if (start < 1)
        return {QStringLiteral("Now"), {}, QStringLiteral("starting"), true};
    if (start < 30)
        return {QString::number(start), QStringLiteral("min"), QStringLiteral("until it starts"), start < 10};
    // 45 minutes read "45 min free" and 90 read "1h 30 free"; with a routine block before the
    // focus that time is not free, so the words change.
    const bool inHours = start >= 60;
    const QString number = inHours ? hours(start) : QString::number(start);
    if (routineBefore)
        return {number, inHours ? QString() : QStringLiteral("min"), QStringLiteral("until the next event"), false};
    return {number, inHours ? QStringLiteral("free") : QStringLiteral("min free"), {}, false};
}

QString WidgetDay::dayName(Date date) const
{
    if (calendar.isSameDay(date, calendar.addingDays(now, 1)))
        return QStringLiteral("Tomorrow");
    return Formats::current().formatSkeleton(date, QStringLiteral("EEEE"));
}

QString WidgetDay::hours(int minutes)
{
    // 64 lowers to 60 and gives "1h", 65 gives "1h 05". Callers here pass 60 or more; 59 would
    // read "0h 55".
    const int lowered = minutes - minutes % 5;
    if (lowered % 60 == 0)
        return QStringLiteral("%1h").arg(lowered / 60);
    return QStringLiteral("%1h %2").arg(lowered / 60).arg(lowered % 60, 2, 10, QLatin1Char('0'));
}
