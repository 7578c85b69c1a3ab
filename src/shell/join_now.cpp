/*
 * Picks the hot key's call in two passes over one filtered list, so a running call wins over one
 * about to start, wherever they stand in it.
 */
#include "shell/join_now.h"

#include "core/join_engine.h"

#include <algorithm>

namespace JoinNow {

bool hasCall(const CalEvent& event)
{
    const auto link = JoinEngine::link(event);
    return link && link->isCall;
}

std::optional<CalEvent> pick(const QList<CalEvent>& today, Date now, const IsCall& isCall)
{
    QList<CalEvent> calls;
    std::copy_if(today.begin(), today.end(), std::back_inserter(calls),
                 [&](const CalEvent& event) { return event->end > now && isCall(event); });
    const auto running = std::find_if(calls.begin(), calls.end(), [now](const CalEvent& event) {
        return !event->isAllDay && event->start <= now && now < event->end;
    });
    if (running != calls.end())
        return *running;
    // The bound is strict: at 12:00 a call starting at 12:09:59 qualifies, one at 12:10 does not.
    const auto soon = std::find_if(calls.begin(), calls.end(),
                                   [now](const CalEvent& event) { return event->start - now < lead; });
    if (soon != calls.end())
        return *soon;
    return std::nullopt;
}

} // namespace JoinNow
