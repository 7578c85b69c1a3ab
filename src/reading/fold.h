#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "reading/rhythm.h"

#include <QList>
#include <QString>
#include <QStringList>

// A range of days read at a glance: each day lists only its news, and the titles that keep
// coming back are named once, in `usual`, instead of under every day.
struct Fold {
    struct Day {
        Date date; // the day as stepped from the range's start
        QList<CalEvent> events;
        bool operator==(const Day&) const = default;
    };

    QString title;
    QList<Day> days;
    // Cleaned titles of usual events seen on three or more days, by time of day.
    QStringList usual;

    Fold(QString title, const QList<CalEvent>& events, Date from, Date to, const Rhythm& rhythm);
};
