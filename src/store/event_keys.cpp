#include "store/event_keys.h"

#include <cmath>

namespace EventKeys {

QString titleMinute(const QString& title, Date start)
{
    // Truncated toward zero, so 59 seconds before 1970 share minute 0 with the 59 after it.
    const auto minutes = qint64(std::trunc(start.unix() / 60));
    return title.toLower() + u'|' + QString::number(minutes);
}

QString titleCalendar(const QString& title, const QString& calendarID)
{
    return title.toLower() + u'|' + calendarID;
}

} // namespace EventKeys
