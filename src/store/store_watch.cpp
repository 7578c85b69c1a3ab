// The change watch pass: after a refresh the watch compares the merged events with the last
// look; the store asks the sources about meetings that vanished and publishes the open reports.
#include "store/store.h"

#include <cmath>

QCoro::Task<> Store::notice(ChangeWatch::Look look)
{
    const QList<Change> list
        = co_await watch_.notice(changes_, std::move(look), [this](Seen seen) { return confirm(seen); });
    if (list != changes_)
        setChanges(list);
    background_.write([file = watch_.file(changes_), saver = &watchSaver_] { saver->save(file); });
}

QCoro::Task<Store::Verdict> Store::confirm(Seen seen)
{
    const Verdict unknown;
    if (seen.source() == CalEvent::Source::system) {
        if (!seen.uid() || !sources_.systemFullAccess())
            co_return unknown;
        // Still somewhere, at some date: the system calendar does not say where it went.
        co_return sources_.systemHolds(*seen.uid()) ? unknown : Verdict{Verdict::Kind::cancelled, {}};
    }
    if (seen.source() != CalEvent::Source::google || !seen.account() || !seen.googleID())
        co_return unknown;
    const auto account = googleAccount(*seen.account());
    if (!account)
        co_return unknown;
    const auto answer = co_await account->start(seen.calendarID(), *seen.googleID());
    const auto* start = std::get_if<std::optional<Date>>(&answer);
    if (!start)
        co_return unknown;
    if (!*start)
        co_return Verdict{Verdict::Kind::cancelled, {}};
    if (**start == Date::distantPast() || std::fabs(**start - seen.start()) < 60)
        co_return unknown;
    co_return Verdict{Verdict::Kind::moved, **start};
}
