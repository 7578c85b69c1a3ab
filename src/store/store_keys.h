#pragma once

#include <QString>

// The settings keys the store keeps its state under, each read back when the store is made.
namespace StoreKeys {

inline const QString hiddenKey = QStringLiteral("hiddenCalendars");
inline const QString dismissedAtKey = QStringLiteral("dismissedNoticesAt");
inline const QString legacyDismissedKey = QStringLiteral("dismissedNotices");
inline const QString needsSignInKey = QStringLiteral("googleNeedsSignIn");
inline const QString routineKey = QStringLiteral("routineChoices");
inline const QString chosenShapesKey = QStringLiteral("calendarShapesChosen");
inline const QString pensKey = QStringLiteral("calendarPens");

} // namespace StoreKeys
