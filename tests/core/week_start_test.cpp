/*
 * Checks the choice of first weekday and the week arithmetic built on it. The stored setting wins
 * over the locale, and weekStart, previousWeek and weekOpening each take both along with the
 * calendar. Results are midnights in Berlin, whatever the hour of the date passed in.
 */
#include "core/week_start.h"

#include "base/day_calendar.h"
#include "base/defaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WeekStartTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Must stay below dir: members are initialized in order, and this path is taken from it.
    Defaults defaults{dir.filePath("defaults.json")};
    DayCalendar berlin{QTimeZone("Europe/Berlin")};
    QLocale us{"en_US"};
    QLocale germany{"de_DE"};

    Date day(int month, int date, int hour = 0) const { return berlin.date(2026, month, date, hour); }
};

} // namespace

TEST_F(WeekStartTest, TheSettingNamesTheFirstDayElseTheLocaleDoes)
{
    struct Case {
        const char* setting; // nullptr: none stored
        const QLocale* locale;
        int first;
    };
    // Days count from Sunday as 1 to Saturday as 7, not from Monday as Qt does. Only exact
    // lower-case names are accepted, so "Monday" and "friday " fall back to the locale.
    const Case cases[] = {
        {nullptr, &us, 1},         {nullptr, &germany, 2},   {"system", &germany, 2},
        {"sunday", &germany, 1},   {"monday", &us, 2},       {"saturday", &us, 7},
        {"Monday", &us, 1},        {"friday ", &germany, 2}, {"", &us, 1},
    };
    for (const Case& c : cases) {
        // The rows share one store, so a row without a setting has to remove what the previous row
        // wrote.
        if (c.setting)
            defaults.setValue("weekStart", QString::fromUtf8(c.setting));
        else
            defaults.remove("weekStart");
        EXPECT_EQ(firstWeekday(defaults, *c.locale), c.first) << (c.setting ? c.setting : "none");
    }
    // Read as a weekday, 2 would be Monday. A stored number is ignored, and the US locale gives 1.
    defaults.setValue("weekStart", 2);
    EXPECT_EQ(firstWeekday(defaults, us), 1);
}

TEST_F(WeekStartTest, MovesBackToTheMidnightOfTheFirstWeekday)
{
    // 2026-03-08 is a Sunday; 2026-03-29 is the Sunday the clocks go forward in Berlin.
    defaults.setValue("weekStart", "monday");
    EXPECT_EQ(weekStart(day(3, 8, 15), defaults, berlin, us), day(3, 2));
    EXPECT_EQ(weekStart(day(3, 9), defaults, berlin, us), day(3, 9));
    EXPECT_EQ(weekStart(day(3, 29, 23), defaults, berlin, us), day(3, 23));
    EXPECT_EQ(weekStart(day(3, 31, 12), defaults, berlin, us), day(3, 30));

    defaults.setValue("weekStart", "sunday");
    EXPECT_EQ(weekStart(day(3, 14, 23), defaults, berlin, us), day(3, 8));
    EXPECT_EQ(weekStart(day(3, 29, 12), defaults, berlin, us), day(3, 29));
    // The 29th has only 23 hours. Going back 4 * 24 hours from midnight on 2 April would land at
    // 23:00 on the 28th, so the steps must be calendar days.
    EXPECT_EQ(weekStart(day(4, 2, 9), defaults, berlin, us), day(3, 29));
}

TEST_F(WeekStartTest, PagingBackAndOpeningAWeek)
{
    // Weeks from Monday; Monday 5 October 2026 starts one, today is Wednesday the 7th.
    defaults.setValue("weekStart", "monday");
    const Date today = day(10, 7, 10);
    struct Case {
        const char* name;
        Date date;
        Date previous; // previousWeek of the date
        Date opening;  // the first day a page opened on the date shows
    };
    // In today's week, a date from today onward opens on today: the 8th opens on the 7th. An
    // earlier day there, or a date in another week, opens on its week's start.
    const Case cases[] = {
        {"mid-week steps back to its own first day", day(10, 8, 9), day(10, 5), day(10, 7)},
        {"a week's first day steps a full week back", day(10, 5, 12), day(9, 28), day(10, 5)},
        {"today opens on today", today, day(10, 5), day(10, 7)},
        {"earlier this week opens on the week's start", day(10, 6, 23), day(10, 5), day(10, 5)},
        {"next week opens on its start", day(10, 14), day(10, 12), day(10, 12)},
        {"last Sunday belongs to last week", day(10, 4, 18), day(9, 28), day(9, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(previousWeek(c.date, defaults, berlin, us), c.previous);
        EXPECT_EQ(weekOpening(c.date, today, defaults, berlin, us), c.opening);
    }
}
