/*
 * Asks Defaults for each setting by its key and turns the answer into a typed value, with a
 * fallback where nothing usable is stored. Switches and whole numbers share two helpers, and both
 * zones go through a third that rejects unknown identifiers; the remaining settings interpret
 * their text or list themselves. Writing is left to the set functions, except that homeZone fills
 * in its own value when it finds no valid one, which is why it takes a Defaults it can change.
 */
#include "core/prefs.h"

#include "base/system_zone.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// A stored false is an answer of its own; the fallback applies only when boolean() gives nothing.
bool flag(const Defaults& defaults, const QString& key, bool fallback)
{
    return defaults.boolean(key).value_or(fallback);
}

int minutes(const Defaults& defaults, const QString& key, int fallback)
{
    const auto stored = defaults.integer(key);
    if (!stored)
        return fallback;
    // Clamped before narrowing, so a stored 3000000000 becomes 2147483647 instead of wrapping to a
    // negative number. Only the range of int is enforced: a stored -5 is returned as -5.
    return int(std::clamp<qint64>(*stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<QTimeZone> zoneNamed(const std::optional<QString>& identifier)
{
    // Empty text counts as nothing stored, so it never reaches the QTimeZone constructor.
    if (!identifier || identifier->isEmpty())
        return std::nullopt;
    QTimeZone zone(identifier->toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

} // namespace

namespace Prefs {

bool startMoment(const Defaults& defaults) { return flag(defaults, QStringLiteral("startMoment"), true); }
int momentLead(const Defaults& defaults) { return minutes(defaults, QStringLiteral("momentLead"), 1); }
bool leaveBy(const Defaults& defaults) { return flag(defaults, QStringLiteral("leaveBy"), true); }
int placeFallback(const Defaults& defaults) { return minutes(defaults, QStringLiteral("placeFallback"), 30); }
int arriveEarly(const Defaults& defaults) { return minutes(defaults, QStringLiteral("arriveEarly"), 5); }
int leaveWarn(const Defaults& defaults) { return minutes(defaults, QStringLiteral("leaveWarn"), 10); }
int soonLead(const Defaults& defaults) { return minutes(defaults, QStringLiteral("soonLead"), 10); }
bool remindRoutine(const Defaults& defaults) { return flag(defaults, QStringLiteral("remindRoutine"), false); }
bool chime(const Defaults& defaults) { return flag(defaults, QStringLiteral("chime"), true); }
bool showInDock(const Defaults& defaults) { return flag(defaults, QStringLiteral("showInDock"), true); }
int workStart(const Defaults& defaults) { return minutes(defaults, QStringLiteral("workStart"), 540); }
int workEnd(const Defaults& defaults) { return minutes(defaults, QStringLiteral("workEnd"), 1080); }

bool launchedBefore(const Defaults& defaults) { return flag(defaults, QStringLiteral("launchedBefore"), false); }
void setLaunchedBefore(Defaults& defaults) { defaults.setValue(QStringLiteral("launchedBefore"), true); }
bool loginOffered(const Defaults& defaults) { return flag(defaults, QStringLiteral("loginOffered"), false); }
void setLoginOffered(Defaults& defaults) { defaults.setValue(QStringLiteral("loginOffered"), true); }

QString menuWords(const Defaults& defaults)
{
    // The text is passed on unchecked, so a caller must cope with words other than the three
    // expected ones.
    return defaults.string(QStringLiteral("menuWords")).value_or(QStringLiteral("hour"));
}

std::optional<int> weekStart(const Defaults& defaults)
{
    // The order is part of the result: the position plus one is the day number, so "monday" at
    // index 1 gives 2.
    static const QStringList names = {"sunday",   "monday", "tuesday", "wednesday",
                                      "thursday", "friday", "saturday"};
    // The match is exact and in lower case. A missing setting is searched as text that equals no
    // day, so it takes the same path as an unknown word.
    const int named = names.indexOf(defaults.string(QStringLiteral("weekStart")).value_or(QString()));
    if (named < 0)
        return std::nullopt;
    return named + 1;
}

NightLook nightLook(const Defaults& defaults)
{
    const QString look = defaults.string(QStringLiteral("nightLook")).value_or(QString());
    if (look == QLatin1String("never"))
        return NightLook::never;
    if (look == QLatin1String("system"))
        return NightLook::system;
    return NightLook::sunset;
}

QSet<QString> collapsedAccounts(const Defaults& defaults)
{
    const QStringList list = defaults.stringList(QStringLiteral("collapsedAccounts")).value_or(QStringList());
    // Both iterators must come from one list, hence the named local. Repeated accounts merge in
    // the set.
    return QSet<QString>(list.begin(), list.end());
}

QTimeZone homeZone(Defaults& defaults)
{
    // A stored identifier that names no zone fails here as well and is overwritten below.
    if (const auto stored = zoneNamed(defaults.string(homeZoneKey)))
        return *stored;
    const QTimeZone current = SystemZone::current();
    // Saves the zone read just above rather than asking again, so the stored and the returned zone
    // are the same.
    defaults.setValue(homeZoneKey, QString::fromUtf8(current.id()));
    return current;
}

std::optional<QTimeZone> secondZone(const Defaults& defaults)
{
    return zoneNamed(defaults.string(QStringLiteral("secondZone")));
}

void setSecondZone(const std::optional<QTimeZone>& zone, Defaults& defaults)
{
    // Must stay the same text as the key read in secondZone, or a saved zone would not be found
    // again.
    const QString key = QStringLiteral("secondZone");
    if (zone)
        defaults.setValue(key, QString::fromUtf8(zone->id()));
    else
        defaults.remove(key);
}

} // namespace Prefs
