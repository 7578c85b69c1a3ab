#pragma once

#include "core/cal_info.h"

#include <QHash>
#include <QList>

// The Calendars page's lists: the calendars of each account, and holidays, birthdays and copies
// in a last group of their own.
struct CalendarGroup {
    QString name;
    QList<CalInfo> calendars;
    bool noise = false;

    static inline const QString noiseName = QStringLiteral("Holidays, birthdays and copies");

    // Busiest calendar first inside a group (then by name), busiest group first (then by name);
    // the noise group last whatever its count.
    static QList<CalendarGroup> make(const QList<CalInfo>& calendars, const QHash<QString, int>& counts);
};
