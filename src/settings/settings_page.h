#pragma once

#include <QList>
#include <QString>

#include <optional>

// The settings window's pages, in the rail's order; each is stored under "settingsPage" by its
// raw value.
enum class SettingsPage { calendars, week, headsUp, menuBar, keys, about };

namespace SettingsPages {

inline const QString key = QStringLiteral("settingsPage");

const QList<SettingsPage>& all();
QString rawValue(SettingsPage page);
// Exactly the six raw values, case-sensitive; none for anything else.
std::optional<SettingsPage> fromRaw(const QString& raw);
QString railTitle(SettingsPage page);

} // namespace SettingsPages
