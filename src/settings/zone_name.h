#pragma once

#include <QString>
#include <QTimeZone>

namespace ZoneName {

// The zone's generic long name in the user's language ("Central European Time"), without
// standard or daylight wording; its identifier when the system has no such name.
QString generic(const QTimeZone& zone);

} // namespace ZoneName
