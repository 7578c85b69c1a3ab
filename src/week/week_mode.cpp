/*
 * Maps modes to their text and back, using one list and one switch.
 */
#include "week/week_mode.h"

namespace WeekModes {

const QList<WeekMode>& all()
{
    static const QList<WeekMode> modes {WeekMode::week, WeekMode::month, WeekMode::year};
    return modes;
}

QString rawValue(WeekMode mode)
{
    switch (mode) {
    case WeekMode::week: return QStringLiteral("Week");
    case WeekMode::month: return QStringLiteral("Month");
    case WeekMode::year: return QStringLiteral("Year");
    }
    return {};
}

std::optional<WeekMode> fromRaw(const QString& raw)
{
    // The match is exact and case-sensitive, and a mode left out of all() would never be found.
    for (const WeekMode mode : all()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

} // namespace WeekModes
