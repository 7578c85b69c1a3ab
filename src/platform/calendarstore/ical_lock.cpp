#include "platform/calendarstore/ical_lock.h"

#include <libical/ical.h>

namespace {

QReadWriteLock& icalLock()
{
    static QReadWriteLock lock;
    return lock;
}

} // namespace

IcalLock::IcalLock(Use use)
{
    static const bool prepared = [] {
        icalerror_set_errors_are_fatal(0);
        icaltimezone_get_builtin_timezones();
        return true;
    }();
    Q_UNUSED(prepared);
    if (use == Use::Read)
        icalLock().lockForRead();
    else
        icalLock().lockForWrite();
}

IcalLock::~IcalLock()
{
    icalLock().unlock();
}
