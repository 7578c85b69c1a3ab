/*
 * Week starts are found by counting back from a day to the first weekday, which comes from the
 * setting or else the locale. Steps between days go through local dates, so a day of 23 or 25
 * hours does not shift the result.
 */
#include "core/week_start.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/formats.h"
#include "core/prefs.h"

int firstWeekday(const Defaults& defaults, const QLocale& locale)
{
    if (const auto chosen = Prefs::weekStart(defaults))
        return *chosen;
    return localeFirstWeekday(locale);
}

// The remainder wraps Qt's Sunday 7 to 1 and moves Monday 1 to 2.
int localeFirstWeekday(const QLocale& locale)
{
    // Qt numbers Monday 1 … Sunday 7.
    return locale.firstDayOfWeek() % 7 + 1;
}

Date weekStart(Date date, const Defaults& defaults, const DayCalendar& calendar, const QLocale& locale)
{
    const Date day = calendar.startOfDay(date);
    // Adding 7 keeps the remainder from going negative: a Sunday (1) in a week from Monday (2)
    // gives (1 - 2 + 7) % 7 = 6 days back.
    const int back = (calendar.weekday(day) - firstWeekday(defaults, locale) + 7) % 7;
    return calendar.startOfDay(calendar.localDate(day).addDays(-back));
}

Date weekStart(Date date)
{
    return weekStart(date, Defaults::standard(), DayCalendar::current(), Formats::current().qlocale());
}

Date previousWeek(Date date, const Defaults& defaults, const DayCalendar& calendar, const QLocale& locale)
{
    const Date start = weekStart(date, defaults, calendar, locale);
    if (start < calendar.startOfDay(date))
        return start;
    return calendar.startOfDay(calendar.localDate(start).addDays(-7));
}

Date weekOpening(Date date, Date today, const Defaults& defaults, const DayCalendar& calendar, const QLocale& locale)
{
    const Date start = weekStart(date, defaults, calendar, locale);
    const Date todayStart = calendar.startOfDay(today);
    if (start == weekStart(today, defaults, calendar, locale) && date >= todayStart)
        return todayStart;
    return start;
}
