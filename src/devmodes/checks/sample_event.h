#pragma once

#include "core/cal_event.h"

// The checks' sample events: an event of a Google calendar whose name the checks give, with no
// place, people or links until a check adds them.
CalEvent sampleEvent(const QString& id, const QString& title, Date start, Date end, const QString& calendarID,
                     const QString& calendarName);
