#pragma once

#include "base/date.h"

#include <QLocale>

class DayCalendar;
class Defaults;

// Where a week begins, the one rule every week-shaped view and the store's week reads share.
// The user's "weekStart" setting names the first day ("sunday" … "saturday", lower case);
// "system", no setting or anything else takes the locale's first day of the week.

// The first weekday, Sunday = 1 … Saturday = 7.
[[nodiscard]] int firstWeekday(const Defaults& defaults, const QLocale& locale);
// The locale's own first weekday, which "system" takes.
[[nodiscard]] int localeFirstWeekday(const QLocale& locale);

// The start of the first day of the week that holds `date`; a date on the first weekday is in
// its own week.
[[nodiscard]] Date weekStart(Date date, const Defaults& defaults, const DayCalendar& calendar,
                             const QLocale& locale);
// The same with the user's settings, the machine's zone and the user's locale.
[[nodiscard]] Date weekStart(Date date);

// The week pages' arithmetic, which the week window pages by.
// The start of the week before the date's own; the date's own week start when that lies before
// the date's day, so one step back from mid-week lands on the first day of that week.
[[nodiscard]] Date previousWeek(Date date, const Defaults& defaults, const DayCalendar& calendar,
                                const QLocale& locale);
// The first day a week page shows when opened on a date: today when the date lies in today's
// week and not before today, else the start of the date's week.
[[nodiscard]] Date weekOpening(Date date, Date today, const Defaults& defaults, const DayCalendar& calendar,
                               const QLocale& locale);
