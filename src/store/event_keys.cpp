#include "store/event_keys.h"

#include <cmath>

namespace EventKeys {

qint64 minute(Date start)
{
    // Truncated toward zero, so 59 seconds before 1970 share minute 0 with the 59 after it.
    return qint64(std::trunc(start.unix() / 60));
}

QString titleMinute(const QString& title, Date start)
{
    return title.toLower() + u'|' + QString::number(minute(start));
}

QString titleCalendar(const QString& title, const QString& calendarID)
{
    return title.toLower() + u'|' + calendarID;
}

} // namespace EventKeys
