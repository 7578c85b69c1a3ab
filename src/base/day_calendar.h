#pragma once

#include "base/date.h"
#include "base/zone_offsets.h"

#include <QDate>
#include <QTimeZone>

#include <memory>

// Gregorian day arithmetic in one explicit time zone.
//
// Two rules for wall times that do not map to exactly one moment, each used where it belongs:
// - setting a clock time on a day (`date(...)`, `settingTime`) takes the first existing moment
//   after a spring-forward gap (02:30 in a gap from 02:00 to 03:00 gives 03:00) and the earlier
//   of two repeated times;
// - adding days or months keeps the wall time and, where it does not exist, moves forward by
//   the length of the gap (02:30 gives 03:30).
class DayCalendar final {
public:
    struct Components {
        int year = 0;
        int month = 0;   // 1…12
        int day = 0;     // 1…31
        int hour = 0;
        int minute = 0;
        int second = 0;  // whole seconds
        int weekday = 0; // Sunday = 1 … Saturday = 7
        bool operator==(const Components&) const = default;
    };

    explicit DayCalendar(QTimeZone zone);
    // The machine's zone (TZ, else the system's setting), as SystemZone last read it.
    static DayCalendar current();

    [[nodiscard]] const QTimeZone& zone() const { return zone_; }

    [[nodiscard]] Components components(Date date) const;
    [[nodiscard]] QDate localDate(Date date) const;
    [[nodiscard]] int weekday(Date date) const { return components(date).weekday; }
    [[nodiscard]] int secondsFromUtc(Date date) const;

    // The first moment of the day that holds `date` (not always 00:00: São Paulo skipped it).
    [[nodiscard]] Date startOfDay(Date date) const;
    [[nodiscard]] Date startOfDay(QDate day) const;
    [[nodiscard]] Date endOfDay(Date date) const { return startOfDay(localDate(date).addDays(1)); }
    [[nodiscard]] bool isSameDay(Date a, Date b) const { return localDate(a) == localDate(b); }
    // Whole calendar days from the day of `from` to the day of `to` (negative when earlier).
    [[nodiscard]] int daysBetween(Date from, Date to) const;

    // A wall time on a day, by the clock-setting rule above. Out-of-range components carry
    // over (month 13 is January of the next year, minute 90 is 01:30), as calendars do.
    [[nodiscard]] Date date(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0) const;
    [[nodiscard]] Date settingTime(Date day, int hour, int minute, int second = 0) const;

    // Adding whole days or months, by the wall-time-keeping rule above. Adding months clamps the
    // day to the month's length (January 31 + 1 month is February 28 or 29).
    [[nodiscard]] Date addingDays(Date date, int days) const;
    [[nodiscard]] Date addingMonths(Date date, int months) const;

private:
    enum class Gap { FirstMomentAfter, ShiftByLength };
    [[nodiscard]] Date resolve(QDate day, int secondsIntoDay, Gap rule) const;
    [[nodiscard]] Date keepingWallTime(Date date, QDate day) const;

    QTimeZone zone_;
    std::shared_ptr<const ZoneOffsets> offsets_;
};
