#include "shell/join_now.h"

#include <algorithm>

namespace JoinNow {

std::optional<QString> pick(const QList<Candidate>& today, Date now)
{
    QList<Candidate> calls;
    std::copy_if(today.begin(), today.end(), std::back_inserter(calls),
                 [now](const Candidate& event) { return event.isCall && event.end > now; });
    const auto running = std::find_if(calls.begin(), calls.end(), [now](const Candidate& event) {
        return !event.isAllDay && event.start <= now && now < event.end;
    });
    if (running != calls.end())
        return running->id;
    const auto soon = std::find_if(calls.begin(), calls.end(),
                                   [now](const Candidate& event) { return event.start - now < lead; });
    if (soon != calls.end())
        return soon->id;
    return std::nullopt;
}

} // namespace JoinNow
