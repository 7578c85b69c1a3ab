#include "store/merge.h"

#include "base/side_by_side.h"
#include "core/join_engine.h"
#include "store/event_keys.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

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
    if (hidden.contains(event->calendarID))
        points -= 100;
    if (event.declined())
        points -= 20;
    if (event->conferenceURL || JoinEngine::link(event))
        points += 8;
    if (hasText(event->location) || hasText(event->notes))
        points += 4;
    if (event->source == CalEvent::Source::google)
        points += 2;
    if (event->myResponse && *event->myResponse != QLatin1String("needsAction"))
        points += 1;
    return points;
}

// Puts the event at `order[k]` at position k, each moved once within the list: a list of their
// own would be megabytes of fresh memory to fault in on every pass. `order` names every
// position once.
void arrange(QList<CalEvent>& events, std::vector<qsizetype> order)
{
    for (qsizetype start = 0; start < qsizetype(order.size()); ++start) {
        if (order[size_t(start)] == start)
            continue;
        CalEvent first = std::move(events[start]);
        qsizetype at = start;
        while (order[size_t(at)] != start) {
            const qsizetype from = std::exchange(order[size_t(at)], at);
            events[at] = std::move(events[from]);
            at = from;
        }
        events[at] = std::move(first);
        order[size_t(at)] = at;
    }
}

// Equal texts, told without a call when both hold one shared buffer, as copies of one stored
// event do.
bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool sameText(const OptionalText& a, const OptionalText& b)
{
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

// Whether two events are equal, as `==` says, mostly without a call per text: a pass compares
// thousands of events that share their texts with the ones before. Every field of an event takes
// part, as in `==`.
bool same(const CalEvent& a, const CalEvent& b)
{
    static_assert(sizeof(CalEvent::Data) == 392, "a field added to CalEvent takes part here too");
    if (&*a == &*b)
        return true;
    return a->start == b->start && a->end == b->end && a->isAllDay == b->isAllDay && a->source == b->source
           && a->organizerSelf == b->organizerSelf && a->isReminder == b->isReminder && a->repeats == b->repeats
           && sameText(a->id, b->id) && sameText(a->title, b->title) && sameText(a->calendarID, b->calendarID)
           && sameText(a->calendarName, b->calendarName) && sameText(a->location, b->location)
           && sameText(a->notes, b->notes) && sameText(a->url, b->url) && sameText(a->account, b->account)
           && sameText(a->myResponse, b->myResponse) && sameText(a->conferenceURL, b->conferenceURL)
           && sameText(a->dialIn, b->dialIn) && sameText(a->webLink, b->webLink) && sameText(a->iCalUID, b->iCalUID)
           && sameText(a->googleEventID, b->googleEventID) && a->people == b->people;
}

// Asks for an event's memory ahead of its use.
void fetchAhead(const CalEvent& event)
{
    const auto* bytes = reinterpret_cast<const char*>(&*event);
    for (size_t at = 0; at < sizeof(CalEvent::Data); at += 64)
        __builtin_prefetch(bytes + at);
}

// Whether `events` at the positions `from` are `made`, one for one. The positions jump about
// the input (it comes in the source's order, the merge is by time), which the processor cannot
// foresee: waiting on memory for each event was most of the time, so the events a few places on
// are asked for ahead.
bool allSame(const QList<CalEvent>& events, const std::vector<qsizetype>& from, const QList<CalEvent>& made)
{
    constexpr size_t ahead = 6;
    for (size_t k = 0; k < from.size(); ++k) {
        if (k + ahead < from.size())
            fetchAhead(events.at(from[k + ahead]));
        if (!same(events.at(from[k]), made.at(qsizetype(k))))
            return false;
    }
    return true;
}

} // namespace

namespace Merge {

QList<CalEvent> events(QList<CalEvent> events, const QSet<QString>& hidden)
{
    return made(std::move(events), hidden).merged;
}

Made made(QList<CalEvent> events, const QSet<QString>& hidden)
{
    // The title lowercased and the start's minute, kept apart: joined into one text, they cost a
    // number's text and a second copy for every event.
    QHash<std::pair<QString, qint64>, qsizetype> byKey;
    byKey.reserve(events.size());
    std::vector<qsizetype> kept; // positions in `events` of the copies kept
    kept.reserve(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i) {
        const CalEvent& event = events.at(i);
        std::pair<QString, qint64> key{event->title.toLower(), EventKeys::minute(event->start)};
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            byKey.insert(std::move(key), qsizetype(kept.size()));
            kept.push_back(i);
            continue;
        }
        qsizetype& held = kept[size_t(*found)];
        const CalEvent& heldEvent = events.at(held);
        const int newScore = score(event, hidden), heldScore = score(heldEvent, hidden);
        if (newScore > heldScore || (newScore == heldScore && event->id < heldEvent->id))
            held = i;
    }
    // Positions are sorted and each event moved once: sorting the events themselves would move
    // thousands of them about many times. The dropped copies go last and are cut off.
    std::stable_sort(kept.begin(), kept.end(),
                     [&events](qsizetype a, qsizetype b) { return order(events.at(a), events.at(b)); });
    const qsizetype keptCount = qsizetype(kept.size());
    std::vector<bool> isKept(size_t(events.size()), false);
    for (const qsizetype i : kept)
        isKept[size_t(i)] = true;
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (!isKept[size_t(i)])
            kept.push_back(i);
    }
    Made made;
    made.keptFrom.assign(kept.begin(), kept.begin() + keptCount);
    made.droppedFrom.assign(kept.begin() + keptCount, kept.end());
    arrange(events, std::move(kept));
    for (qsizetype i = keptCount; i < events.size(); ++i)
        made.dropped.append(std::move(events[i]));
    events.resize(keptCount);
    made.merged = std::move(events);
    made.hidden = hidden;
    return made;
}

bool Made::of(const QList<CalEvent>& events, const QSet<QString>& hidden) const
{
    if (hidden != this->hidden || events.size() != merged.size() + dropped.size())
        return false;
    return allSame(events, keptFrom, merged) && allSame(events, droppedFrom, dropped);
}

std::shared_ptr<const Made> again(std::shared_ptr<const Made> last, QList<CalEvent> events,
                                  const QSet<QString>& hidden)
{
    if (last && last->of(events, hidden))
        return last;
    return std::make_shared<const Made>(made(std::move(events), hidden));
}

std::shared_ptr<const Made> holding(std::shared_ptr<const Made> made, QList<CalEvent> equal)
{
    if (made->merged.constData() == equal.constData())
        return made;
    Made same = *made;
    same.merged = std::move(equal);
    return std::make_shared<const Made>(std::move(same));
}

Shared sharing(std::shared_ptr<const Made> made, const QList<CalEvent>& held)
{
    // The held events not met yet, by id: those left at the end were dropped.
    QHash<QString, const CalEvent*> unmet;
    unmet.reserve(held.size());
    for (const CalEvent& event : held)
        unmet.insert(event->id, &event);
    Shared result;
    Made shared = *made;
    for (CalEvent& event : shared.merged) {
        const auto found = unmet.constFind(event->id);
        if (found == unmet.cend()) {
            result.changedIDs.insert(event->id);
            continue;
        }
        if (same(**found, event))
            event = **found;
        else
            result.changedIDs.insert(event->id);
        unmet.erase(found);
    }
    for (auto it = unmet.cbegin(); it != unmet.cend(); ++it)
        result.changedIDs.insert(it.key());
    result.made = std::make_shared<const Made>(std::move(shared));
    return result;
}

bool equal(const QList<CalEvent>& a, const QList<CalEvent>& b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    constexpr qsizetype eventsPerPart = 256;
    std::atomic<bool> differ = false;
    SideBySide::run(a.size(), eventsPerPart, [&](qsizetype first, qsizetype end) {
        for (qsizetype index = first; index < end && !differ.load(std::memory_order_relaxed); ++index) {
            if (!same(a.at(index), b.at(index)))
                differ = true;
        }
    });
    return !differ;
}

bool order(const CalEvent& a, const CalEvent& b)
{
    if (a->start != b->start)
        return a->start < b->start;
    if (a->end != b->end)
        return a->end < b->end;
    return a->id < b->id;
}

bool multiDayOrder(const CalEvent& a, const CalEvent& b)
{
    return a->start != b->start ? a->start < b->start : a->id < b->id;
}

} // namespace Merge
