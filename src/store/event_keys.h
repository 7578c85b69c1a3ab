#pragma once

#include "base/date.h"

#include <QString>

// Keys under which the merge and the change watch recognise one meeting again.
namespace EventKeys {

// The start in whole minutes since 1970.
qint64 minute(Date start);
// The title lowercased, "|", and the start's minute: the watch's test whether a meeting still
// stands at a time.
QString titleMinute(const QString& title, Date start);
// The title lowercased, "|", and the calendar id unchanged.
QString titleCalendar(const QString& title, const QString& calendarID);

} // namespace EventKeys
