/*
 * Asks Qt for a zone's long generic name, with the identifier as the fallback.
 */
#include "settings/zone_name.h"

#include <QLocale>

namespace ZoneName {

QString generic(const QTimeZone& zone)
{
    const QString name = zone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, QLocale());
    return name.isEmpty() ? QString::fromUtf8(zone.id()) : name;
}

} // namespace ZoneName
