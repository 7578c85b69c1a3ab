#include "reading/rhythm.h"

#include "reading/travel.h"

#include <algorithm>

namespace {

// Four starts within five weeks make a habit.
constexpr qsizetype habitCount = 4;
constexpr double habitSpan = 3024000;
constexpr int groundMinutes = 30;

bool isHabit(QList<Date>& starts)
{
    if (starts.size() < habitCount)
        return false;
    std::sort(starts.begin(), starts.end());
    for (qsizetype i = 0; i + habitCount - 1 < starts.size(); ++i)
        if (starts[i + habitCount - 1] - starts[i] <= habitSpan)
            return true;
    return false;
}

} // namespace

Rhythm::Rhythm(const QList<CalEvent>& events, QHash<QString, bool> choices)
    : choices_(std::move(choices))
{
    QHash<QString, QList<Date>> starts;
    for (const CalEvent& event : events)
        if (!event->isAllDay)
            starts[key(event)].append(event->start);
    for (auto it = starts.begin(); it != starts.end(); ++it)
        if (isHabit(it.value()))
            regular_.insert(it.key());
}

QString Rhythm::key(const CalEvent& event)
{
    return event->title.toLower().trimmed();
}

bool Rhythm::isUsual(const CalEvent& event) const
{
    const QString routineKey = key(event);
    if (const auto choice = choices_.constFind(routineKey); choice != choices_.cend())
        return *choice;
    if (event->repeats.value_or(false))
        return true;
    return regular_.contains(routineKey);
}

bool Rhythm::isGround(const CalEvent& event) const
{
    const bool alone = std::none_of(event->people.cbegin(), event->people.cend(),
                                    [](const CalEvent::Person& person) { return !person.isSelf; });
    if (!isUsual(event) || !alone || event->isAllDay)
        return false;
    if (qint64((event->end - event->start) / 60) < groundMinutes)
        return false;
    return !Travel::place(event).has_value();
}

bool Rhythm::isChosen(const CalEvent& event) const
{
    return choices_.contains(key(event));
}

Rhythm Rhythm::withChoices(QHash<QString, bool> choices) const
{
    Rhythm chosen = *this;
    chosen.choices_ = std::move(choices);
    return chosen;
}
