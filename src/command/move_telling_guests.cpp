/*
 * Puts up to two questions to the user before a move is saved, then hands the event to the store.
 * The series question comes first and the guest question second, and cancelling either ends the
 * coroutine with the "Not moved." message before the store is touched. The two answers travel as
 * separate flags into the one update call.
 */
#include "command/move_telling_guests.h"

#include "command/command_alerts.h"
#include "store/store.h"

#include <QStringList>

namespace {

constexpr qsizetype namedGuests = 3;

const QString notMoved = QStringLiteral("Not moved.");

// Whether guests hear of the move: yes, no, or none when the user cancelled.
std::optional<bool> tellGuests(CommandAlerts& alerts, const CalEvent& event)
{
    // No question is needed here, and the flag passed on to the store is then true.
    if (event->source != CalEvent::Source::google || event.others().isEmpty() || !event->organizerSelf)
        return true;
    const std::optional<int> button = alerts.ask({QStringLiteral("Tell guests about the new time?"),
                                                  guestNames(event) + QStringLiteral(" will get an email from Google."),
                                                  {QStringLiteral("Send"), QStringLiteral("Don't Send"),
                                                   QStringLiteral("Cancel")}});
    if (button == 0)
        return true;
    if (button == 1)
        return false;
    return std::nullopt;
}

} // namespace

QString guestNames(const CalEvent& event)
{
    const QList<CalEvent::Person> others = event.others();
    QStringList names;
    // first() must not be asked for more than the list holds, so the count is capped at its size.
    // With five guests, three are named and " and 2 more" follows.
    for (const CalEvent::Person& person : others.first(std::min(namedGuests, others.size())))
        names.append(person.first());
    QString text = names.join(QStringLiteral(", "));
    if (others.size() > namedGuests)
        text += QStringLiteral(" and ") + QString::number(others.size() - namedGuests) + QStringLiteral(" more");
    return text;
}

QCoro::Task<std::optional<QString>> moveTellingGuests(Store& store, CommandAlerts& alerts, CalEvent event, Date start,
                                                      Date end, std::optional<QString> title,
                                                      std::optional<bool> future)
{
    const std::optional<bool> choice = future ? future : alerts.series(event, false);
    if (!choice)
        co_return notMoved;
    const std::optional<bool> tell = tellGuests(alerts, event);
    if (!tell)
        co_return notMoved;
    // Taken before the call below, which moves the event away while its arguments are built.
    const QString newTitle = title.value_or(event->title);
    co_return co_await store.update(std::move(event), newTitle, start, end, *tell, *choice);
}
