#pragma once

#include "core/cal_event.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

// One copy per meeting: the same meeting often arrives from the system calendar and from a
// Google account signed in directly, or from two calendars showing one invitation.
namespace Merge {

// One copy per meeting (title and start minute), the copy that carries the most, in merge
// order. Hidden calendars' events stay; their copies lose to any other.
[[nodiscard]] QList<CalEvent> events(QList<CalEvent> events, const QSet<QString>& hidden);

// What a merge made and of what: where in its input each merged event came from, the copies it
// dropped and where they were, and the hidden calendars it scored with. A pass mostly reads the
// same events in the same order as the one before; checking them against this costs a fraction
// of merging them again.
struct Made {
    QList<CalEvent> merged;
    std::vector<qsizetype> keptFrom;
    QList<CalEvent> dropped;
    std::vector<qsizetype> droppedFrom;
    QSet<QString> hidden;

    // Whether merging `events` under `hidden` gives `merged` again: they are the input this
    // was made of, event for event.
    [[nodiscard]] bool of(const QList<CalEvent>& events, const QSet<QString>& hidden) const;
};
// The merge of `events`, with how it was made.
[[nodiscard]] Made made(QList<CalEvent> events, const QSet<QString>& hidden);
// `last` again when `events` are what it was made of, else a new merge; none is no last merge.
[[nodiscard]] std::shared_ptr<const Made> again(std::shared_ptr<const Made> last, QList<CalEvent> events,
                                                const QSet<QString>& hidden);
// `made` holding `equal`, a list equal to its merged events, in their place: two equal lists held
// side by side are twice the memory of one.
[[nodiscard]] std::shared_ptr<const Made> holding(std::shared_ptr<const Made> made, QList<CalEvent> equal);
// What `sharing` makes of a merge and the events it replaces.
struct Shared {
    std::shared_ptr<const Made> made;
    // The ids of the events that differ between the two: added, dropped or changed.
    QSet<QString> changedIDs;
};
// `made` holding, in place of each of its merged events, the event of `held` with its id where
// the two are equal: a pass that changed a few events keeps one copy of each of the rest.
[[nodiscard]] Shared sharing(std::shared_ptr<const Made> made, const QList<CalEvent>& held);
// Whether the two lists hold equal events in the same order, as `==` says. A start's first pass
// compares thousands of events read twice, each held apart, so the comparison goes side by side.
[[nodiscard]] bool equal(const QList<CalEvent>& a, const QList<CalEvent>& b);
// By start, then end, then id.
[[nodiscard]] bool order(const CalEvent& a, const CalEvent& b);
// By start, then id.
[[nodiscard]] bool multiDayOrder(const CalEvent& a, const CalEvent& b);

} // namespace Merge
