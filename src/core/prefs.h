#pragma once

#include "base/defaults.h"

#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

// Typed, always-valid reads of the user's settings, the one place each key is named. Prefs keeps
// nothing itself: every read asks `Defaults`, which holds the file's values and follows edits of
// the file by hand, so what the settings window or an editor writes is seen by the next read. A
// missing value, or one of another type, reads as the setting's default; only `homeZone` and
// `setLoginOffered` ever write.
namespace Prefs {

// Posted on NoticeHub by the settings window; observed by the shell.
inline const QString changed = QStringLiteral("KelvoyPrefsChanged");
inline const QString weekStartChanged = QStringLiteral("KelvoyWeekStartChanged");
inline const QString showWelcome = QStringLiteral("KelvoyShowWelcome");

bool startMoment(const Defaults& defaults = Defaults::standard());
int momentLead(const Defaults& defaults = Defaults::standard());
bool leaveBy(const Defaults& defaults = Defaults::standard());
int placeFallback(const Defaults& defaults = Defaults::standard());
int arriveEarly(const Defaults& defaults = Defaults::standard());
int leaveWarn(const Defaults& defaults = Defaults::standard());
int soonLead(const Defaults& defaults = Defaults::standard());
bool remindRoutine(const Defaults& defaults = Defaults::standard());
bool chime(const Defaults& defaults = Defaults::standard());
bool showInDock(const Defaults& defaults = Defaults::standard());
QSet<QString> collapsedAccounts(const Defaults& defaults = Defaults::standard());
int workStart(const Defaults& defaults = Defaults::standard());
int workEnd(const Defaults& defaults = Defaults::standard());

// The stored name of the home zone, for observers of Defaults::changed.
inline const QString homeZoneKey = QStringLiteral("homeZone");

// Whether Kelvoy has greeted the user once; the welcome window sets it.
bool launchedBefore(const Defaults& defaults = Defaults::standard());
void setLaunchedBefore(Defaults& defaults);
// Starting at login is offered once in the program's life, at the first launch.
bool loginOffered(const Defaults& defaults = Defaults::standard());
void setLoginOffered(Defaults& defaults = Defaults::standard());

// The tray item's countdown words: "hour" (the default), "always" or "never".
QString menuWords(const Defaults& defaults = Defaults::standard());

// The first day of the week the user chose, Sunday = 1 … Saturday = 7; none for "system", for
// no setting and for anything else, which leave it to the locale.
std::optional<int> weekStart(const Defaults& defaults = Defaults::standard());

// The palettes' night look: `never` is always day, `system` follows the desktop's dark style,
// `sunset` (the default, and any other text) is night after sunset.
enum class NightLook { sunset, system, never };
NightLook nightLook(const Defaults& defaults = Defaults::standard());

// The stored home zone; when none or an invalid one is stored, the machine's current zone is
// stored and returned, so later travel does not move home.
QTimeZone homeZone(Defaults& defaults = Defaults::standard());

// None when nothing is stored or the identifier names no zone.
std::optional<QTimeZone> secondZone(const Defaults& defaults = Defaults::standard());
// Stores the zone's identifier, or removes the key for none.
void setSecondZone(const std::optional<QTimeZone>& zone, Defaults& defaults = Defaults::standard());

} // namespace Prefs
