// The user's choices about events and calendars: routine or not, a calendar's marker, hidden
// calendars. Each is kept in the settings and takes effect at once.
#include "store/store.h"

#include "base/log.h"

void Store::setRoutine(const CalEvent& event, std::optional<bool> choice)
{
    QHash<QString, bool> choices = routineChoices_;
    if (choice)
        choices.insert(Rhythm::key(event), *choice);
    else
        choices.remove(Rhythm::key(event));
    setRoutineChoices(choices);
    // The title stays out of the log.
    Log::write(QStringLiteral("routine choice: ")
               + (choice ? (*choice ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("guess")));
}

void Store::hideCalendar(const QString& calendarID)
{
    setHidden(hidden_ | QSet<QString>{calendarID});
}
