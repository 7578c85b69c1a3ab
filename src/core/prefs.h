#pragma once

#include "base/defaults.h"

#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

// Typed, always-valid reads of the user's settings. Nothing is cached: every read goes to the
// settings file, so what the settings window writes is seen by the next read. A missing value,
// or one of another type, reads as the setting's default; only `homeZone` ever writes.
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

// The stored home zone; when none or an invalid one is stored, the machine's current zone is
// stored and returned, so later travel does not move home.
QTimeZone homeZone(Defaults& defaults = Defaults::standard());

// None when nothing is stored or the identifier names no zone.
std::optional<QTimeZone> secondZone(const Defaults& defaults = Defaults::standard());
// Stores the zone's identifier, or removes the key for none.
void setSecondZone(const std::optional<QTimeZone>& zone, Defaults& defaults = Defaults::standard());

} // namespace Prefs
