/*
 * Checks calendar arithmetic in named time zones, above all on days when clocks change or a date
 * is skipped. Moments are built from local components, moved by days or months, and read back as
 * local wall time or measured in elapsed seconds. The two tables pair each zone with a known
 * transition, so the results depend on the time zone data that Qt finds.
 */
#include "base/day_calendar.h"

#include <gtest/gtest.h>

namespace {

// An expectation is used because a fatal assertion can't stand in a function that returns a value.
// With an unknown zone the test is marked as failed but still runs on.
DayCalendar in(const char* zone)
{
    const QTimeZone timeZone(zone);
    EXPECT_TRUE(timeZone.isValid()) << zone;
    return DayCalendar(timeZone);
}

// Gives local time without an offset, so the two passes through a repeated hour look alike. Where
// that matters, a test has to compare in UTC.
QString wall(const DayCalendar& calendar, Date date)
{
    const auto c = calendar.components(date);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                             c.minute, c.second);
}

} // namespace

TEST(DayCalendar, ComponentsAndWeekdayStartOnSunday)
{
    const DayCalendar berlin = in("Europe/Berlin");
    const Date date = berlin.date(2026, 12, 20, 9, 41, 7); // a Sunday
    // The last component is the weekday, with Sunday as 1. Six days later is Saturday, 7.
    EXPECT_EQ(berlin.components(date),
              (DayCalendar::Components{2026, 12, 20, 9, 41, 7, 1}));
    EXPECT_EQ(berlin.weekday(berlin.addingDays(date, 6)), 7);
    EXPECT_EQ(berlin.localDate(date), QDate(2026, 12, 20));
    EXPECT_EQ(berlin.secondsFromUtc(date), 3600);
}

TEST(DayCalendar, OutOfRangeComponentsCarryOver)
{
    const DayCalendar utc = in("UTC");
    EXPECT_EQ(wall(utc, utc.date(2026, 13, 1)), "2027-01-01 00:00:00");
    // Day 0 is the day before the 1st, so it gives the last day of the month before.
    EXPECT_EQ(wall(utc, utc.date(2026, 3, 0)), "2026-02-28 00:00:00");
    // 90 minutes make 1:30, so hour 25 becomes 26:30, which is 02:30 on the next day.
    EXPECT_EQ(wall(utc, utc.date(2026, 1, 1, 25, 90)), "2026-01-02 02:30:00");
    EXPECT_EQ(wall(utc, utc.date(2026, 1, 1, 0, -1)), "2025-12-31 23:59:00");
}

struct DayLength {
    const char* zone;
    QDate day;
    double hours;
    const char* firstMoment;
};

class DayLengths : public testing::TestWithParam<DayLength> {};

TEST_P(DayLengths, StartOfDayAndLength)
{
    const DayLength& row = GetParam();
    const DayCalendar calendar = in(row.zone);
    const Date start = calendar.startOfDay(row.day);
    EXPECT_EQ(wall(calendar, start), row.firstMoment);
    // The length is the time between two starts of day, not a fixed 24 hours. Lord Howe moves its
    // clocks by half an hour, hence 23.5 and 24.5.
    EXPECT_DOUBLE_EQ((calendar.startOfDay(row.day.addDays(1)) - start) / 3600, row.hours);
    // Five hours after the start is still the same day in every row, the shortest being 23 hours.
    // This also checks that the overloads for a moment and for a QDate agree.
    EXPECT_EQ(calendar.startOfDay(start + 3600 * 5), start);
    EXPECT_EQ(calendar.endOfDay(start), calendar.startOfDay(row.day.addDays(1)));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DayLengths,
    testing::Values(DayLength{"Europe/Berlin", {2026, 3, 29}, 23, "2026-03-29 00:00:00"},
                    DayLength{"Europe/Berlin", {2026, 10, 25}, 25, "2026-10-25 00:00:00"},
                    DayLength{"Europe/Berlin", {2026, 6, 1}, 24, "2026-06-01 00:00:00"},
                    DayLength{"Australia/Lord_Howe", {2026, 10, 4}, 23.5, "2026-10-04 00:00:00"},
                    DayLength{"Australia/Lord_Howe", {2026, 4, 5}, 24.5, "2026-04-05 00:00:00"},
                    // São Paulo's clocks went from 23:59:59 to 01:00 on this day.
                    DayLength{"America/Sao_Paulo", {2018, 11, 4}, 23, "2018-11-04 01:00:00"},
                    // Samoa skipped December 30, 2011 whole: the 29th ended straight in the 31st.
                    DayLength{"Pacific/Apia", {2011, 12, 31}, 24, "2011-12-31 00:00:00"}));

struct WallTime {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* zone;
    int year, month, day, hour, minute;
    const char* setTo;      // setting the clock time on the day
    const char* nextDayTo;  // the same wall time on the day before, plus one day
};

class WallTimes : public testing::TestWithParam<WallTime> {};

TEST_P(WallTimes, GapAndFoldRules)
{
    const WallTime& row = GetParam();
    const DayCalendar calendar = in(row.zone);
    // A time inside a gap moves to the first moment after it: 02:30 in Berlin becomes 03:00.
    EXPECT_EQ(wall(calendar, calendar.date(row.year, row.month, row.day, row.hour, row.minute)),
              row.setTo);
    // Adding a day treats the gap differently and shifts the time by the gap's length, so 02:30
    // becomes 03:30. Lord Howe's half hour turns 02:10 into 02:40.
    const Date dayBefore = calendar.date(row.year, row.month, row.day - 1, row.hour, row.minute);
    EXPECT_EQ(wall(calendar, calendar.addingDays(dayBefore, 1)), row.nextDayTo);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, WallTimes,
    testing::Values(
        WallTime{"BerlinSpringGap", "Europe/Berlin", 2026, 3, 29, 2, 30, "2026-03-29 03:00:00",
                 "2026-03-29 03:30:00"},
        WallTime{"BerlinAutumnFold", "Europe/Berlin", 2026, 10, 25, 2, 30, "2026-10-25 02:30:00",
                 "2026-10-25 02:30:00"},
        WallTime{"LordHoweHalfHourGap", "Australia/Lord_Howe", 2026, 10, 4, 2, 10,
                 "2026-10-04 02:30:00", "2026-10-04 02:40:00"},
        WallTime{"SaoPauloMidnight", "America/Sao_Paulo", 2018, 11, 4, 0, 15,
                 "2018-11-04 01:00:00", "2018-11-04 01:15:00"},
        WallTime{"ApiaSkippedDay", "Pacific/Apia", 2011, 12, 30, 12, 0, "2011-12-31 00:00:00",
                 "2011-12-31 12:00:00"}),
    [](const auto& row) { return row.param.name; });

TEST(DayCalendar, FoldTakesTheEarlierOfRepeatedTimes)
{
    const DayCalendar berlin = in("Europe/Berlin");
    const Date first = berlin.date(2026, 10, 25, 2, 30);
    EXPECT_EQ(first.toIsoString(), "2026-10-25T00:30:00.000Z"); // still summer time, +02:00
}

TEST(DayCalendar, AddingMonthsClampsAndKeepsWallTime)
{
    const DayCalendar berlin = in("Europe/Berlin");
    const Date january = berlin.date(2024, 1, 31, 8, 15);
    // January 31 has no match in February, so the day is cut to the last one, the 29th in the leap
    // year 2024. Two months back gives November 30.
    EXPECT_EQ(wall(berlin, berlin.addingMonths(january, 1)), "2024-02-29 08:15:00");
    EXPECT_EQ(wall(berlin, berlin.addingMonths(january, -2)), "2023-11-30 08:15:00");
    // Winter to summer time: the same wall time, one hour less in between.
    const Date march = berlin.date(2026, 3, 1, 9, 0);
    EXPECT_DOUBLE_EQ(berlin.addingMonths(march, 1) - march, 31 * 86400.0 - 3600);
}

TEST(DayCalendar, AddingDaysKeepsFractionsAndCountsCalendarDays)
{
    const DayCalendar berlin = in("Europe/Berlin");
    // The quarter second would show up in the difference below if adding a day dropped it.
    const Date date = berlin.date(2026, 3, 28, 12, 0) + 0.25;
    const Date next = berlin.addingDays(date, 1);
    EXPECT_DOUBLE_EQ(next - date, 23 * 3600.0);
    // Dates are counted, not hours, so these 23 hours make one day. In Apia only 24 hours pass
    // between the two noons, yet the count is 2.
    EXPECT_EQ(berlin.daysBetween(date, next), 1);
    EXPECT_EQ(berlin.daysBetween(next, date), -1);
    EXPECT_TRUE(berlin.isSameDay(date, berlin.startOfDay(date)));

    const DayCalendar apia = in("Pacific/Apia");
    EXPECT_EQ(apia.daysBetween(apia.date(2011, 12, 29, 12, 0), apia.date(2011, 12, 31, 12, 0)), 2);
}

TEST(DayCalendar, SettingTimeUsesTheDayOfTheGivenMoment)
{
    const DayCalendar tokyo = in("Asia/Tokyo");
    const Date lateEvening = tokyo.date(2026, 5, 1, 23, 59);
    // The result lies almost 17 hours before the given moment, since the day is kept and the next
    // 07:05 is not sought.
    EXPECT_EQ(wall(tokyo, tokyo.settingTime(lateEvening, 7, 5)), "2026-05-01 07:05:00");
}
