#include "reading/rhythm.h"

#include "reading/travel.h"

#include <algorithm>

namespace {

// The longest title whose routine key is made on the stack when it is looked up.
constexpr qsizetype keptOnStack = 128;

// The routine key of a title of ASCII characters alone, written to `into`, which holds
// `keptOnStack` characters: the title lowered, without the blanks at both ends, as
// `Rhythm::key` makes it; none for any other title, whose case may change its length.
std::optional<QStringView> asciiKey(QStringView title, char16_t* into)
{
    if (title.size() > keptOnStack)
        return std::nullopt;
    qsizetype first = 0;
    qsizetype end = 0;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const char16_t c = title[i].unicode();
        if (c > 0x7f)
            return std::nullopt;
        into[i] = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
        if (!QChar::isSpace(c)) {
            if (end == 0)
                first = i;
            end = i + 1;
        }
    }
    return QStringView(into + first, end - first);
}

// Week views and sentences ask this of every event they show, again at every redraw: the key of
// a plain title is looked up where it is made, without a copy of the title.
template <typename Use>
auto withKey(const CalEvent& event, Use use)
{
    char16_t kept[keptOnStack];
    if (const std::optional<QStringView> plain = asciiKey(event->title, kept))
        return use(QString::fromRawData(reinterpret_cast<const QChar*>(plain->data()), plain->size()));
    return use(Rhythm::key(event));
}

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
    return withKey(event, [&](const QString& routineKey) {
        if (const auto choice = choices_.constFind(routineKey); choice != choices_.cend())
            return *choice;
        if (event->repeats.value_or(false))
            return true;
        return regular_.contains(routineKey);
    });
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
    return withKey(event, [this](const QString& routineKey) { return choices_.contains(routineKey); });
}

Rhythm Rhythm::withChoices(QHash<QString, bool> choices) const
{
    Rhythm chosen = *this;
    chosen.choices_ = std::move(choices);
    return chosen;
}
