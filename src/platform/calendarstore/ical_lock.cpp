#include "platform/calendarstore/ical_lock.h"

#include <libical/ical.h>

namespace {

QMutex* icalMutex()
{
    static QMutex mutex;
    return &mutex;
}

} // namespace

IcalLock::IcalLock() : locker_(icalMutex())
{
    static const bool prepared = [] {
        icalerror_set_errors_are_fatal(0);
        icaltimezone_get_builtin_timezones();
        return true;
    }();
    Q_UNUSED(prepared);
}
