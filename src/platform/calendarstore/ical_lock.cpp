#include "platform/calendarstore/ical_lock.h"

#include <libical/ical.h>

namespace {

QReadWriteLock& icalLock()
{
    static QReadWriteLock lock;
    return lock;
}

// libical notes the current year for zone expansions at the first expansion of any zone, in a
// variable of its own: one expansion here sets it before reads on several threads could race to.
void expandOnce()
{
    icalcomponent* definition = icalparser_parse_string("BEGIN:VTIMEZONE\r\nTZID:Once\r\nBEGIN:STANDARD\r\n"
                                                        "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0000\r\n"
                                                        "TZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");
    if (!definition)
        return;
    icaltimezone* zone = icaltimezone_new();
    if (icaltimezone_set_component(zone, definition))
        icaltime_as_timet_with_zone(icaltime_from_string("20200101T000000"), zone);
    else
        icalcomponent_free(definition);
    icaltimezone_free(zone, 1);
}

} // namespace

void IcalLock::prepare()
{
    static const bool prepared = [] {
        icalerror_set_errors_are_fatal(0);
        icaltimezone_get_builtin_timezones();
        expandOnce();
        return true;
    }();
    Q_UNUSED(prepared);
}

IcalLock::IcalLock(Use use)
{
    prepare();
    if (use == Use::Read)
        icalLock().lockForRead();
    else
        icalLock().lockForWrite();
}

IcalLock::~IcalLock()
{
    icalLock().unlock();
}
