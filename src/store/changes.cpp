/*
 * Compares the meetings remembered from the last look with freshly read events, and sorts the
 * differences into moves and disappearances. `seen` builds the index that a later `diff` receives
 * as `old`. `diff` takes each remembered meeting through ever weaker matches: its id, then its
 * title at the same minute, then the nearest unknown event with its UID or title. What matches
 * nothing becomes a suspect, and `fold` merges the moves at the end. The set of claimed events
 * ties the steps together, so one fresh event explains at most one lost meeting.
 */
#include "store/changes.h"

#include "store/event_keys.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// In seconds, and inclusive: a start 59 s off counts as unmoved, one 60 s off as moved.
constexpr double minimumShift = 60;
constexpr double candidateReach = 1'209'600; // 14 days

// The fresh events, all-day ones left out, found by id, UID, title and minute. Most watched
// meetings are found by their id, so the other look-ups are built only once one is needed.
class FreshIndex {
public:
    // Points into the caller's list, so that list must stay alive and unchanged while the index is
    // used. Of two events with one id, the later in the list stays.
    QHash<QString, const CalEvent*> byId;

    explicit FreshIndex(const QList<CalEvent>& fresh) : fresh_(fresh)
    {
        byId.reserve(fresh.size());
        for (const CalEvent& event : fresh) {
            if (!event->isAllDay)
                byId.insert(event->id, &event);
        }
    }

    const QHash<QString, QList<const CalEvent*>>& byUid() { return built().byUid; }
    const QHash<QString, QList<const CalEvent*>>& byTitle() { return built().byTitle; }
    const QSet<QString>& present() { return built().present; }

private:
    struct Rest {
        QHash<QString, QList<const CalEvent*>> byUid;
        QHash<QString, QList<const CalEvent*>> byTitle;
        QSet<QString> present;
    };

    // The first call fills all three look-ups in one pass; later calls return the same ones, so
    // references handed out stay valid as long as the index.
    const Rest& built()
    {
        if (rest_)
            return *rest_;
        rest_.emplace();
        for (const CalEvent& event : fresh_) {
            if (event->isAllDay)
                continue;
            if (event->iCalUID)
                rest_->byUid[*event->iCalUID].append(&event);
            rest_->byTitle[EventKeys::titleCalendar(event->title, event->calendarID)].append(&event);
            // The calendar is left out of this key, so a meeting that went to another calendar at
            // the same minute still counts as present.
            rest_->present.insert(EventKeys::titleMinute(event->title, event->start));
        }
        return *rest_;
    }

    const QList<CalEvent>& fresh_;
    std::optional<Rest> rest_;
};

// Reports a single event; `fold` later sets the count to the size of its group.
Change moved(const CalEvent& event, Date oldStart, Date now)
{
    return {Change::Kind::moved, event->title, event->calendarID, event->id, event->start, oldStart, 1, now};
}

bool isMine(const QString& id, const Seen& seen, const QSet<QString>& mine)
{
    return mine.contains(id) || mine.contains(EventKeys::titleCalendar(seen.title(), seen.calendarID()))
        || (seen.uid() && mine.contains(*seen.uid()));
}

// An event the last look did not know that may be the watched one at a new time: the nearest
// to its old start, UID matches before title matches among equally near ones.
const CalEvent* bestCandidate(const Seen& seen, FreshIndex& index, const SeenIndex& old,
                              const QSet<QString>& claimed, Date oldEnd)
{
    QList<const CalEvent*> candidates;
    if (seen.uid())
        candidates += index.byUid().value(*seen.uid());
    // An event found by both UID and title is listed twice, which changes nothing: its second
    // entry is no nearer than its first.
    candidates += index.byTitle().value(EventKeys::titleCalendar(seen.title(), seen.calendarID()));
    const CalEvent* best = nullptr;
    double bestDistance = 0;
    for (const CalEvent* candidate : std::as_const(candidates)) {
        const double distance = std::fabs((*candidate)->start - seen.start());
        // An event at or past `oldEnd` lay outside the old window, so its absence from the old
        // index does not show that it is new.
        if (old.contains((*candidate)->id) || claimed.contains((*candidate)->id) || (*candidate)->start >= oldEnd
            || distance < minimumShift || distance >= candidateReach)
            continue;
        // Strictly nearer, so the first of equals stays: with a UID match an hour earlier and a
        // title match an hour later, both 3600 s away, the UID match is kept.
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

bool hasOthers(const CalEvent& event)
{
    return std::any_of(event->people.cbegin(), event->people.cend(),
                       [](const CalEvent::Person& person) { return !person.isSelf; });
}

// Counts titles rather than events, so ten vanished occurrences of one series count as one.
int distinctTitles(const QList<QPair<QString, Seen>>& suspects)
{
    QSet<QString> titles;
    for (const auto& suspect : suspects)
        titles.insert(suspect.second.title());
    return int(titles.size());
}

} // namespace

namespace Changes {

SeenIndex seen(const QList<CalEvent>& events, Date now)
{
    SeenIndex index;
    for (const CalEvent& event : events) {
        if (event->isAllDay || event.declined() || event->start <= now || event->isReminder
            || event->organizerSelf || !hasOthers(event))
            continue;
        index.insert(event->id, Seen(event));
    }
    return index;
}

Diff diff(const SeenIndex& old, const QList<CalEvent>& fresh, Date now, const QSet<QString>& mine,
          const QSet<QString>& calendars, Date oldEnd)
{
    if (old.isEmpty())
        return {};
    FreshIndex index(fresh);
    // Earliest first, so the earliest watched occurrence claims a shared candidate; equal starts
    // by id, so the outcome does not depend on the hash's order.
    QList<QString> ids = old.keys();
    std::sort(ids.begin(), ids.end(), [&](const QString& a, const QString& b) {
        const Date startA = old[a].start(), startB = old[b].start();
        return startA != startB ? startA < startB : a < b;
    });

    QSet<QString> claimed;
    Diff result;
    for (const QString& id : std::as_const(ids)) {
        const Seen& seen = old[id];
        // A meeting that has begun is no longer followed, and a change the user made is no news to
        // them.
        if (seen.start() <= now || isMine(id, seen, mine))
            continue;
        // All-day events are missing from `byId`, so a meeting turned into an all-day one goes on
        // to the look-ups below.
        if (const CalEvent* same = index.byId.value(id)) {
            if (std::fabs((*same)->start - seen.start()) >= minimumShift && !same->declined())
                result.changes.append(moved(*same, seen.start(), now));
            // Found by id means not vanished, so it never becomes a suspect, even when no move is
            // reported.
            continue;
        }
        // The same title at the same minute under another id is taken as the same meeting,
        // unmoved.
        if (index.present().contains(EventKeys::titleMinute(seen.title(), seen.start())))
            continue;
        if (const CalEvent* best = bestCandidate(seen, index, old, claimed, oldEnd)) {
            // Claimed even when no report follows, so a later lost meeting cannot take the same
            // event.
            claimed.insert((*best)->id);
            if (!mine.contains((*best)->id) && !best->declined())
                result.changes.append(moved(*best, seen.start(), now));
        } else if (calendars.contains(seen.calendarID())) {
            result.suspects.append({id, seen});
        }
    }
    // Many unrelated meetings gone at once is a calendar or account going away, not news.
    if (distinctTitles(result.suspects) > 4)
        result.suspects.clear();
    result.changes = fold(result.changes);
    return result;
}

QList<Change> fold(const QList<Change>& changes)
{
    // Keeps the groups in order of first appearance, which the hash would not.
    QList<QString> order;
    QHash<QString, QList<Change>> groups;
    for (const Change& change : changes) {
        const QString key = EventKeys::titleCalendar(change.title, change.calendarID)
            + Change::kindName(change.kind);
        if (!groups.contains(key))
            order.append(key);
        groups[key].append(change);
    }
    QList<Change> folded;
    for (const QString& key : std::as_const(order)) {
        const QList<Change>& members = groups[key];
        Change first = *std::min_element(members.begin(), members.end(),
                                         [](const Change& a, const Change& b) { return a.start < b.start; });
        // Set, not summed: a change that already stood for three would count as one here.
        first.count = int(members.size());
        folded.append(first);
    }
    return folded;
}

} // namespace Changes
