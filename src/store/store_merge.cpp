// One copy of each meeting: the same meeting often arrives from the system calendar and from a
// Google account signed in directly, or from two calendars showing one invitation.
#include "store/store.h"

#include "core/join_engine.h"
#include "store/event_keys.h"

#include <algorithm>

namespace {

bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// How much a copy carries: a link, a place or notes, a Google origin and an answer count for
// it; a hidden calendar or the user's own decline count heavily against it.
int score(const CalEvent& event, const QSet<QString>& hidden)
{
    int points = 0;
    if (hidden.contains(event.calendarID))
        points -= 100;
    if (event.myResponse == QLatin1String("declined"))
        points -= 20;
    if (event.conferenceURL || JoinEngine::link(event))
        points += 8;
    if (hasText(event.location) || hasText(event.notes))
        points += 4;
    if (event.source == CalEvent::Source::google)
        points += 2;
    if (event.myResponse && *event.myResponse != QLatin1String("needsAction"))
        points += 1;
    return points;
}

} // namespace

Store::EventList Store::merge(const EventList& events, const QSet<QString>& hidden)
{
    QHash<QString, qsizetype> byKey;
    EventList kept;
    kept.reserve(events.size());
    for (const CalEvent& event : events) {
        const QString key = EventKeys::titleMinute(event.title, event.start);
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            byKey.insert(key, kept.size());
            kept.append(event);
            continue;
        }
        CalEvent& held = kept[*found];
        const int newScore = score(event, hidden), heldScore = score(held, hidden);
        if (newScore > heldScore || (newScore == heldScore && event.id < held.id))
            held = event;
    }
    std::stable_sort(kept.begin(), kept.end(), &Store::mergeOrder);
    return kept;
}

bool Store::mergeOrder(const CalEvent& a, const CalEvent& b)
{
    if (a.start != b.start)
        return a.start < b.start;
    if (a.end != b.end)
        return a.end < b.end;
    return a.id < b.id;
}

bool Store::multiDayOrder(const CalEvent& a, const CalEvent& b)
{
    return a.start != b.start ? a.start < b.start : a.id < b.id;
}
