/*
 * Picks one action for an event by testing cases in a fixed order and returning at the first that
 * fits. The order is the priority, so moving a test changes which button appears. The label is
 * then read off the chosen case alone, without asking the clock again.
 */
#include "reading/next_action.h"

#include "core/time_text.h"
#include "reading/travel.h"

namespace {

// An invitation is answered, and a call becomes hot, from ten minutes before.
constexpr double answerBefore = 600;
constexpr double hotCall = 600;
constexpr double hotLeave = 900;

} // namespace

NextAction NextAction::decide(const CalEvent& original, Date now, const QHash<QString, QString>& answered,
                              const QSet<QString>& joined, const std::optional<MeetingLink>& link,
                              std::optional<Date> leaveBy)
{
    // An answer given here overrides the one stored in the event.
    std::optional<QString> response = original->myResponse;
    if (const auto given = answered.constFind(original->id); given != answered.cend())
        response = *given;
    const double until = original->start - now;
    const bool hasJoined = joined.contains(original->id);

    if (response == u"needsAction" && !original->organizerSelf && until > answerBefore)
        return Answer{};
    // A call link returns here at any time, even after the end; only its hot state depends on the
    // clock.
    if (link && link->isCall)
        return Join{*link, until <= hotCall && now < original->end && !hasJoined, hasJoined};
    if (const auto place = Travel::place(original); place && now < original->start) {
        if (!leaveBy)
            return Directions{*place};
        const double left = *leaveBy - now;
        // With 900 seconds or less left it is hot; below zero it is late as well, and still hot.
        return Leave{*leaveBy, *place, left <= hotLeave, left < 0};
    }
    if (original->dialIn) {
        const QUrl dial(*original->dialIn, QUrl::StrictMode);
        if (dial.isValid() && !original->dialIn->isEmpty())
            return CallIn{dial};
    }
    if (link && !link->isCall)
        return Open{link->url};
    return None{};
}

QString NextAction::label() const
{
    // The visit needs an overload for each case of the variant, so a new case without words does
    // not compile.
    struct Words {
        QString operator()(const Join& join) const { return join.joined ? QStringLiteral("Rejoin") : QStringLiteral("Join"); }
        QString operator()(const Leave& leave) const
        {
            return leave.late ? QStringLiteral("Leave now") : QStringLiteral("Leave by ") + TimeText::full(leave.by);
        }
        QString operator()(const Directions&) const { return QStringLiteral("Directions"); }
        QString operator()(const CallIn&) const { return QStringLiteral("Call in"); }
        QString operator()(const Open&) const { return QStringLiteral("Open"); }
        QString operator()(const Answer&) const { return QStringLiteral("Answer"); }
        QString operator()(const None&) const { return QString(); }
    };
    return std::visit(Words{}, value_);
}
