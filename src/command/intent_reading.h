#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "command/intent.h"

// What one command reading works from: the text as typed and lowered, the moment, and the
// events a change may name (neither all-day nor declined), pointing into the caller's list.
struct Intent::Reading {
    const QString& text;
    QString lower;
    Date now;
    QList<const CalEvent*> candidates;
    const DayCalendar& calendar;
};
