// The change watch pass: after a refresh it compares the merged events with the last look,
// asks the sources about meetings that vanished, keeps the open reports, and saves the index.
#include "store/store.h"

#include "base/log.h"
#include "store/changes.h"
#include "store/event_keys.h"

#include <cmath>

namespace {

// Reports the calendars now contradict: a cancelled meeting stands again at its old minute, or
// a moved one no longer stands at its new place in a calendar that was read.
bool contradicted(const Change& change, const QSet<QString>& standing, const QSet<QString>& calendars, Date end)
{
    if (change.kind == Change::Kind::cancelled)
        return standing.contains(EventKeys::titleMinute(change.title, change.oldStart));
    return change.start < end && calendars.contains(change.calendarID)
        && !standing.contains(EventKeys::titleMinute(change.title, change.start));
}

} // namespace

QCoro::Task<> Store::notice(EventList changesTo, QSet<QString> calendars, Date end)
{
    const Date now = clock_();
    const Changes::Diff diff = Changes::diff(seen_, changesTo, now, mine(now), calendars, seenEnd_);

    QList<Change> found = diff.changes;
    QList<Change> cancellations;
    for (const auto& [id, seen] : diff.suspects) {
        const Verdict verdict = co_await confirm(seen);
        if (verdict.kind == Verdict::Kind::moved)
            found.append({Change::Kind::moved, seen.title, seen.calendarID, id, verdict.movedTo, seen.start, 1, now});
        else if (verdict.kind == Verdict::Kind::cancelled)
            cancellations.append({Change::Kind::cancelled, seen.title, seen.calendarID, id, seen.start, seen.start, 1, now});
    }
    found += Changes::fold(cancellations);

    // Only held reports are checked against what stands; usually there are none.
    QSet<QString> standing;
    if (!changes_.isEmpty()) {
        for (const CalEvent& event : changesTo)
            standing.insert(EventKeys::titleMinute(event.title, event.start));
    }
    QList<Change> list;
    for (const Change& change : std::as_const(changes_)) {
        if (change.isOpen(now) && !contradicted(change, standing, calendars, end))
            list.append(change);
    }
    for (const Change& report : std::as_const(found)) {
        const QString key = EventKeys::titleCalendar(report.title, report.calendarID);
        list.removeIf([&](const Change& held) {
            return held.eventID == report.eventID || EventKeys::titleCalendar(held.title, held.calendarID) == key;
        });
        list.append(report);
    }
    if (!found.isEmpty()) {
        const auto moves = std::count_if(found.begin(), found.end(),
                                         [](const Change& c) { return c.kind == Change::Kind::moved; });
        Log::write(QStringLiteral("changes: %1 moved, %2 cancelled").arg(moves).arg(found.size() - moves));
    }
    if (list != changes_)
        setChanges(list);
    seen_ = Changes::seen(changesTo, now);
    seenEnd_ = end;
    saveWatch();
}

QCoro::Task<Store::Verdict> Store::confirm(Seen seen)
{
    const Verdict unknown;
    if (seen.source == CalEvent::Source::apple) {
        if (!seen.uid || !sources_.systemFullAccess())
            co_return unknown;
        // Still somewhere, at some date: the system calendar does not say where it went.
        co_return sources_.systemHolds(*seen.uid) ? unknown : Verdict{Verdict::Kind::cancelled, {}};
    }
    if (seen.source != CalEvent::Source::google || !seen.account || !seen.googleID)
        co_return unknown;
    const auto account = googleAccount(*seen.account);
    if (!account)
        co_return unknown;
    const auto answer = co_await account->start(seen.calendarID, *seen.googleID);
    const auto* start = std::get_if<std::optional<Date>>(&answer);
    if (!start)
        co_return unknown;
    if (!*start)
        co_return Verdict{Verdict::Kind::cancelled, {}};
    if (**start == Date::distantPast() || std::fabs(**start - seen.start) < 60)
        co_return unknown;
    co_return Verdict{Verdict::Kind::moved, **start};
}
