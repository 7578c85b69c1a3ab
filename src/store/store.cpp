/*
 * Sets the store up and changes its published state. The constructor fills that state from the
 * settings, the sources and the files. After that a setter assigns its field, drops the caches
 * built on it and saves it where the settings keep it, all before it emits its signal, so a slot
 * that queries the store gets answers from the new state. Work that follows from a change, such as
 * the widget or a refresh, comes after the signal.
 */
#include "store/store.h"

#include "base/defaults.h"
#include "core/json_reader.h"
#include "core/prefs.h"
#include "store/event_keys.h"
#include "store/merge.h"
#include "store/store_keys.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace {

using namespace StoreKeys;

constexpr double startupDismissalAge = 5'184'000; // 60 days

QSet<QString> stringSet(const Defaults& defaults, const QString& key)
{
    const QStringList list = defaults.stringList(key).value_or(QStringList());
    return {list.begin(), list.end()};
}

// A set has no fixed order; sorting makes equal sets save as equal lists.
QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

// A dictionary whose every value passes `take`; empty when one does not.
template <typename T>
QHash<QString, T> uniformDictionary(const Defaults& defaults, const QString& key,
                                    std::optional<T> (*take)(const QJsonValue&))
{
    QHash<QString, T> result;
    const QJsonObject object = defaults.dictionary(key).value_or(QJsonObject());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<T> value = take(it.value());
        // One bad value drops the whole dictionary, entries already taken included: {"a": 1, "b":
        // "x"} read with `integerValue` comes out empty, not as "a" alone.
        if (!value)
            return {};
        result.insert(it.key(), *value);
    }
    return result;
}

std::optional<bool> booleanValue(const QJsonValue& value)
{
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<int> integerValue(const QJsonValue& value)
{
    const auto integer = JsonReader::integerValue(value);
    // Checked before the cast, which would turn 2147483648 into another number.
    if (!integer || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*integer);
}

std::optional<Date> unixValue(const QJsonValue& value)
{
    return value.isDouble() ? std::optional(Date::fromUnix(value.toDouble())) : std::nullopt;
}

} // namespace

// Members are made in the order the class declares them: `clock_` before `now_`, which calls it,
// and before `cycle_`, which copies it. The cycle is given `refreshOnce`, a single pass: a pass
// that awaited the cycle's own `refresh` would wait for one that cannot begin until it ends
// itself.
Store::Store(StoreSources& sources, Defaults& defaults, Travel& travel, Clock clock, QObject* parent,
             FirstRead firstRead)
    : QObject(parent), sources_(sources), defaults_(defaults), travel_(travel), clock_(std::move(clock)),
      now_(clock_()),
      cycle_(clock_, [this] { return refreshOnce(); },
             [this] { advance(); })
{
    wireTimers();
    // Begun before the settings are read, so `hidden_` and the other settings are still empty at
    // this call.
    if (firstRead == FirstRead::ahead)
        readAhead();
    // Days away are days in another zone than home's, so a new home changes the trips.
    connect(&defaults_, &Defaults::changed, this, [this](const QString& key) {
        if (key == Prefs::homeZoneKey) {
            itineraryCache_.reset();
            awayCache_.reset();
        }
    });
    googleAccounts_ = sources_.googleEmails();
    readSettings();
    systemAccess_ = sources_.systemFullAccess();
    readFiles(firstRead == FirstRead::ahead);
    // Last, because the work begun ahead starts from copies of the state filled above.
    sortAhead();
}

Store::~Store()
{
    // The reads use the sources, which may go right after the store.
    background_.waitForAll();
}

// Fills the fields directly: the setters would write each value back and emit signals. A missing
// key leaves its field empty.
void Store::readSettings()
{
    hidden_ = stringSet(defaults_, hiddenKey);

    QHash<QString, Date> dismissals = uniformDictionary<Date>(defaults_, dismissedAtKey, &unixValue);
    // The older list form carries no times: its ids count as dismissed now, so they stay dismissed.
    for (const QString& id : stringSet(defaults_, legacyDismissedKey)) {
        // An id in both forms keeps its stored time; taking `now_` instead would restart its 60
        // days.
        if (!dismissals.contains(id))
            dismissals.insert(id, now_);
    }
    dismissedAt_ = keepDismissals(dismissals, now_, startupDismissalAge);

    needsSignIn_ = stringSet(defaults_, needsSignInKey);
    routineChoices_ = uniformDictionary<bool>(defaults_, routineKey, &booleanValue);
    chosenShapes_ = uniformDictionary<int>(defaults_, chosenShapesKey, &integerValue);
    calendarInks_ = uniformDictionary<int>(defaults_, pensKey, &integerValue);
}

void Store::setEvents(const EventList& events, std::optional<Rhythm> routine)
{
    events_ = events;
    visibleCache_.reset();
    keptDays_.answers.clear();
    // The routine takes the choices as they are now, which may have changed since it was worked
    // out. Without one the cache stays empty until the routine is next asked for.
    rhythmCache_ = routine ? std::optional(routine->withChoices(routineChoices_)) : std::nullopt;
    itineraryCache_.reset();
    awayCache_.reset();
    Q_EMIT eventsChanged();
}

void Store::setChanges(const QList<Change>& changes)
{
    changes_ = changes;
    Q_EMIT changesChanged();
}

void Store::setCalendars(const QList<CalInfo>& calendars)
{
    calendars_ = calendars;
    Q_EMIT calendarsChanged();
}

void Store::setGoogleAccounts(const QStringList& addresses)
{
    googleAccounts_ = addresses;
    Q_EMIT googleAccountsChanged();
}

void Store::setNeedsSignIn(const QSet<QString>& addresses)
{
    needsSignIn_ = addresses;
    defaults_.setStringList(needsSignInKey, sorted(needsSignIn_));
    Q_EMIT needsSignInChanged();
}

// The visible events and the kept days stay, as a choice about the routine hides no event. The
// dictionary is saved whole on each change.
void Store::setRoutineChoices(const QHash<QString, bool>& choices)
{
    routineChoices_ = choices;
    // The itinerary does not depend on the routine, so it stays.
    rhythmCache_.reset();
    awayCache_.reset();
    QJsonObject object;
    for (auto it = choices.begin(); it != choices.end(); ++it)
        object.insert(it.key(), it.value());
    defaults_.setValue(routineKey, object);
    Q_EMIT routineChoicesChanged();
    writeWidget();
    readHeldYears();
}

// Saves the times as Unix seconds, the form `unixValue` reads back. Nothing is pruned here, so the
// caller passes just what is to be kept.
void Store::setDismissedAt(const QHash<QString, Date>& dismissals)
{
    dismissedAt_ = dismissals;
    QJsonObject object;
    for (auto it = dismissals.begin(); it != dismissals.end(); ++it)
        object.insert(it.key(), it.value().unix());
    defaults_.setValue(dismissedAtKey, object);
    Q_EMIT dismissedAtChanged();
}

void Store::setSystemAccess(bool access)
{
    systemAccess_ = access;
    Q_EMIT systemAccessChanged();
}

void Store::setJoined(const QSet<QString>& ids)
{
    joined_ = ids;
    Q_EMIT joinedChanged();
}

void Store::setPutOff(const QSet<QString>& keys)
{
    putOff_ = keys;
    Q_EMIT putOffChanged();
}

// Visibility depends on the answers, so everything filtered under the old ones is dropped.
void Store::setAnswered(const QHash<QString, QString>& answers)
{
    answered_ = answers;
    visibleCache_.reset();
    keptDays_.answers.clear();
    awayCache_.reset();
    Q_EMIT answeredChanged();
}

// The new set filters the views at once, through the dropped caches. The refresh is still needed
// because a merge scores copies by the hidden calendars: hiding one can make another copy of the
// same meeting the one to keep. It is debounced, so hiding three calendars in quick succession
// costs one pass.
void Store::setHidden(const QSet<QString>& calendarIDs)
{
    hidden_ = calendarIDs;
    defaults_.setStringList(hiddenKey, sorted(hidden_));
    visibleCache_.reset();
    keptDays_.answers.clear();
    itineraryCache_.reset();
    awayCache_.reset();
    Q_EMIT hiddenChanged();
    refreshSoon();
    scheduleYearReload();
}

void Store::setShape(const QString& calendarID, CalendarShape shape)
{
    chosenShapes_.insert(calendarID, shape.rawValue());
    QJsonObject object;
    for (auto it = chosenShapes_.begin(); it != chosenShapes_.end(); ++it)
        object.insert(it.key(), it.value());
    defaults_.setValue(chosenShapesKey, object);
    Q_EMIT chosenShapesChanged();
    // Each widget item carries its calendar's marker.
    writeWidget();
}

// The itinerary and the trip take in the held weeks as well as the refresh window, so a new week
// outdates both, along with the kept answers of `days`.
void Store::setWeek(Date start, const EventList& events)
{
    pages_.setWeek(start, events);
    keptDays_.answers.clear();
    itineraryCache_.reset();
    awayCache_.reset();
    Q_EMIT weekCacheChanged();
}

void Store::markDismissed(const QString& noticeID)
{
    QHash<QString, Date> dismissals = dismissedAt_;
    const Date now = clock_();
    dismissals.insert(noticeID, now);
    // Not a hard limit: a 301st notice drops those 30 days old or older, but if all are younger,
    // all 301 stay. Dismissing a known notice again only renews its time and adds nothing to the
    // count. The new entry has age 0, so it survives.
    if (dismissals.size() > 300)
        dismissals = keepDismissals(dismissals, now, 2'592'000); // 30 days
    setDismissedAt(dismissals);
}

// The limit itself is out: with a `maxAge` of 60 days, an entry exactly 60 days old is dropped.
// One dated after `now` has a negative age and is kept.
QHash<QString, Date> Store::keepDismissals(const QHash<QString, Date>& dismissals, Date now, double maxAge)
{
    QHash<QString, Date> kept;
    for (auto it = dismissals.begin(); it != dismissals.end(); ++it) {
        if (now - it.value() < maxAge)
            kept.insert(it.key(), it.value());
    }
    return kept;
}

// Takes the clock's own time, as `now_` moves with the minute tick and can lag by most of a
// minute, which would shorten the time the edit is remembered.
void Store::own(const CalEvent& event)
{
    watch_.own(event, clock_());
}

std::shared_ptr<StoreSources::GoogleAccount> Store::googleSession(const CalEvent& event)
{
    return event->account ? googleAccount(*event->account) : nullptr;
}

// Gives null for an unknown address, so callers check before use. The shared pointer keeps the
// account alive after the list it came from is gone.
std::shared_ptr<StoreSources::GoogleAccount> Store::googleAccount(const QString& address)
{
    for (const auto& candidate : sources_.googleAccounts()) {
        if (candidate->email() == address)
            return candidate;
    }
    return nullptr;
}

Store::EventList Store::merge(EventList events, const QSet<QString>& hidden)
{
    return Merge::events(std::move(events), hidden);
}

bool Store::mergeOrder(const CalEvent& a, const CalEvent& b)
{
    return Merge::order(a, b);
}

// Unlike `mergeOrder`, ignores the end. Of two events starting at 9:00, "b" until 9:30 and "a"
// until 10:00, `mergeOrder` puts "b" first and this puts "a" first.
bool Store::multiDayOrder(const CalEvent& a, const CalEvent& b)
{
    return Merge::multiDayOrder(a, b);
}
