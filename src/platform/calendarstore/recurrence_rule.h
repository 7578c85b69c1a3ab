#pragma once

#include "base/date.h"

#include <QList>

#include <optional>

// How a series repeats, in the terms the rest of Kelvoy edits it by: a frequency with its
// interval, the BY… lists and an end. Weekdays are numbered Sunday = 1 … Saturday = 7, as
// iCalendar's own weekday table does.
struct RecurrenceRule {
    enum class Frequency { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3 };

    struct DayOfWeek {
        int dayOfTheWeek = 1; // Sunday = 1 … Saturday = 7
        int weekNumber = 0;   // 0 = every such day; 2 = the second; -1 = the last
        bool operator==(const DayOfWeek&) const = default;
    };

    // Exactly one of the two is set.
    struct End {
        std::optional<Date> endDate;
        int occurrenceCount = 0;
        bool operator==(const End&) const = default;
    };

    Frequency frequency = Frequency::Weekly;
    int interval = 1;
    QList<DayOfWeek> daysOfTheWeek;
    QList<int> daysOfTheMonth;
    QList<int> daysOfTheYear;
    QList<int> weeksOfTheYear;
    QList<int> monthsOfTheYear;
    QList<int> setPositions;
    std::optional<End> recurrenceEnd;

    bool operator==(const RecurrenceRule&) const = default;
};
