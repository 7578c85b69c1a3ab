// The layout's days, zones, second clock and time arithmetic.
#include "week_fixture.h"

using namespace weekfixture;

// The time now is read as minutes of the home day even when that day is not in the week: 12:30 is
// 12 * 60 + 30 = 750. Without a strip the visible range is the whole week, with an exclusive end
// of 7, and nothing leads it.
TEST(WeekLayoutDays, WeekWithoutTodayHasNoTodayAndReadsNowAtHome)
{
    const WeekLayout layout(input({}, at(2026, 3, 1, 12, 30)));
    ASSERT_EQ(layout.days.size(), 7);
    EXPECT_EQ(layout.days[6], at(2026, 2, 8));
    EXPECT_FALSE(layout.todayIndex);
    EXPECT_FALSE(layout.nextID);
    EXPECT_DOUBLE_EQ(layout.nowMinute, 750);
    EXPECT_EQ(layout.visible, (WeekLayout::Range{0, 7}));
    EXPECT_EQ(layout.lead, 0);
    EXPECT_EQ(layout.stripWidth, layout.width);
    EXPECT_EQ(layout.width, 1048);
    EXPECT_EQ(layout.axis, 48);
}

// A page of 200 points is too narrow, so the layout grows past it: the columns keep 280 together,
// 40 a day on average, beside the 48 of the axis.
TEST(WeekLayoutDays, NarrowPageKeepsRoomForTheColumns)
{
    const WeekLayout layout(input({}, at(2026, 3, 1), {200, 800}));
    EXPECT_EQ(layout.width, 48 + 280);
    double total = 0;
    for (const WeekLayout::Column& column : layout.columns)
        total += column.w;
    EXPECT_NEAR(total, 280, 1e-9);
}

// A strip puts extra days around a finished week layout. The week's columns keep their own widths
// and just move right, while each added day gets the average width, so the strip's size does not
// depend on what those days hold.
TEST(WeekLayoutDays, StripLaysWeekColumnsBetweenAverageDays)
{
    const auto rest = std::make_shared<const WeekLayout>(input({}, at(2026, 2, 4, 10)));
    WeekLayout::Input in = input({}, at(2026, 2, 4, 10));
    in.strip = WeekLayout::Strip{7, 7, rest};
    const WeekLayout strip(in);
    // 1000 / 7, about 142.86, so seven added days are as wide as the week itself.
    const double colW = (rest->width - rest->axis) / 7;

    ASSERT_EQ(strip.days.size(), 21);
    EXPECT_EQ(strip.days[7], monday());
    EXPECT_EQ(strip.visible, (WeekLayout::Range{7, 14}));
    // Wednesday is column 2 of the week and follows seven added days.
    EXPECT_EQ(strip.todayIndex, 9);
    EXPECT_DOUBLE_EQ(strip.lead, 7 * colW);
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(strip.columns[7 + i].x, rest->columns[i].x + 7 * colW);
        EXPECT_DOUBLE_EQ(strip.columns[7 + i].w, rest->columns[i].w);
        EXPECT_DOUBLE_EQ(strip.columns[i].w, colW);
    }
    // Seven added days and then the week's 1000 points: the first day after the week starts at
    // about 2000.
    EXPECT_DOUBLE_EQ(strip.columns[14].x, 7 * colW + 1000);
    EXPECT_DOUBLE_EQ(strip.stripWidth, rest->width + 14 * colW);
    // Column numbers shift between the two layouts but day keys do not, so a key is what can be
    // carried from one to the other.
    EXPECT_EQ(strip.dayKey(9), rest->dayKey(2));
}

// An event that has started no longer counts: at 11:30 "b" is still running, yet "c" is next. The
// search stays within today, so at 16:00 there is none, although tomorrow has one. The events are
// given out of order, so the first match in the list would be wrong.
TEST(WeekLayoutDays, NextEventIsTodaysEarliestStillToStart)
{
    const Date wednesday = dayOf(2);
    const QList<CalEvent> events{timed("b", wednesday, 11, 12), timed("a", wednesday, 9, 9.5),
                                 timed("c", wednesday, 14, 15), timed("tomorrow", dayOf(3), 8, 9)};
    const struct {
        double hour;
        std::optional<QString> next;
    } cases[] = {{8, "a"}, {10, "b"}, {11.5, "c"}, {16, std::nullopt}};
    for (const auto& c : cases) {
        const WeekLayout layout(input(events, wednesday + c.hour * 3600));
        EXPECT_EQ(layout.nextID, c.next) << c.hour;
    }
}

// It is 16:00 and the hours end at 17:00, so "late" lies outside them. "r-walk" is over by then
// and cannot be next itself. Once a rhythm is set, an event outside the hours is passed over, and
// no event is left.
TEST(WeekLayoutDays, EventOutsideTheHoursIsNextOnlyWithoutRoutine)
{
    const Date wednesday = dayOf(2);
    WeekLayout::Input in = input({timed("late", wednesday, 18, 19), timed("r-walk", wednesday, 10, 11)},
                                 wednesday + 16 * 3600);
    in.hours = WeekLayout::Hours{9, 17};
    EXPECT_EQ(WeekLayout(in).nextID, QStringLiteral("late"));
    in.rhythm = routine();
    EXPECT_FALSE(WeekLayout(in).nextID);
}

// Each column has its own zone, and its minutes count from midnight there. On the Tokyo day 19:00
// is minute 1140, while the same instant is 11:00 in Berlin and would be 660 on the home clock.
TEST(WeekLayoutClocks, DayAwayIsReadInThePlacesZone)
{
    Travel travel;
    travel.places[QDate(2026, 2, 5)] = tokyo();
    WeekLayout::Input in = input({});
    in.itinerary = travel.itinerary();
    const WeekLayout layout(in);

    EXPECT_EQ(layout.zones[3], QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(layout.zones[2], QTimeZone("Europe/Berlin"));
    const Date evening = DayCalendar(QTimeZone("Asia/Tokyo")).date(2026, 2, 5, 19, 0);
    EXPECT_DOUBLE_EQ(layout.minute(evening, 3), 1140);
    EXPECT_EQ(layout.date(3, 1140), evening);
    EXPECT_EQ(layout.zoneTag(3), QStringLiteral("JST"));
    EXPECT_EQ(layout.zoneTag(2), QStringLiteral("CET"));
    EXPECT_TRUE(layout.clocksVary());
    // The flag marks the second clock as the home clock, which appears because one day is spent in
    // another zone.
    EXPECT_EQ(layout.second, (WeekLayout::SecondClock{QTimeZone("Europe/Berlin"), true}));
    // The second clock needs its own width on the axis.
    EXPECT_EQ(layout.axis, 48 + WeekMetrics::second());
}

// Column 1 is Tuesday, 3 February. Minutes are not clamped to the day: 1:00 on Wednesday is 1440 +
// 60, and 23:00 on Monday is -60. date() turns them back into the same instants.
TEST(WeekLayoutClocks, MinutesAndDatesOfADayColumn)
{
    const WeekLayout layout(input({}));
    EXPECT_FALSE(layout.clocksVary());
    EXPECT_DOUBLE_EQ(layout.minute(at(2026, 2, 4, 1, 0), 1), 1440 + 60);
    EXPECT_DOUBLE_EQ(layout.minute(at(2026, 2, 2, 23, 0), 1), -60);
    EXPECT_EQ(layout.date(1, 1500), at(2026, 2, 4, 1, 0));
    EXPECT_EQ(layout.date(1, -60), at(2026, 2, 2, 23, 0));
    // Fractions go to the nearest minute, and a half goes away from zero: 59.5 becomes 60, and
    // -0.5 becomes -1, which is 23:59 on Monday.
    EXPECT_EQ(layout.date(1, 59.5), at(2026, 2, 3, 1, 0));
    EXPECT_EQ(layout.date(1, -0.5), at(2026, 2, 2, 23, 59));
    // A day index outside the days reads the nearest day instead of past the list.
    EXPECT_EQ(layout.date(-3, 600), layout.date(0, 600));
    EXPECT_EQ(layout.date(99, 600), layout.date(6, 600));
    EXPECT_DOUBLE_EQ(layout.minute(at(2026, 2, 8, 9), 42), 540);
    EXPECT_EQ(layout.dayKey(-1), layout.dayKey(0));
    EXPECT_EQ(layout.zoneTag(7), layout.zoneTag(6));
}

// Column 6 is the day the clocks change, in March and in October. Minutes follow the clock on the
// wall and not the time passed, and day keys go up by one across days of 23 and 25 hours, where
// dividing seconds by 86400 could slip.
TEST(WeekLayoutClocks, DaylightSavingDays)
{
    WeekLayout::Input spring = input({event("night", at(2026, 3, 28, 22), at(2026, 3, 29, 5))});
    spring.weekStart = at(2026, 3, 23);
    const WeekLayout march(spring);
    // 02:30 does not exist on 29 March: the next existing time is 03:00.
    EXPECT_EQ(march.date(6, 150), at(2026, 3, 29, 3, 0));
    // Three hours have passed since midnight, but the clock reads 4:00, hence 240 and not 180.
    EXPECT_DOUBLE_EQ(march.minute(at(2026, 3, 29, 4), 6), 240);
    for (int i = 0; i + 1 < 7; ++i)
        EXPECT_EQ(march.dayKey(i + 1), march.dayKey(i) + 1);

    WeekLayout::Input midweek = spring;
    midweek.weekStart = at(2026, 3, 25);
    // A key belongs to the date: Wednesday has the same one whether the week starts on it or on
    // Monday.
    EXPECT_EQ(WeekLayout(midweek).dayKey(0), march.dayKey(2));

    WeekLayout::Input autumn = input({});
    autumn.weekStart = at(2026, 10, 19);
    const WeekLayout october(autumn);
    // 02:30 happens twice on 25 October: the first is taken.
    const Date first = Date::fromQDateTime(QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
    // Berlin is still at +2 then, so 0:30 UTC is the earlier 02:30; the later one is at 1:30 UTC.
    EXPECT_EQ(october.date(6, 150), first);
    // Here five hours have passed since midnight, and the minute is still 240.
    EXPECT_DOUBLE_EQ(october.minute(at(2026, 10, 25, 4), 6), 240);
    for (int i = 0; i + 1 < 7; ++i)
        EXPECT_EQ(october.dayKey(i + 1), october.dayKey(i) + 1);
}

// The x is measured from the page's left edge and so includes the axis, while a column's own x
// does not; hence the sum for column 3. A point on the axis reads as the first day, and one past
// the right edge as the last.
TEST(WeekLayoutClocks, DayUnderX)
{
    const WeekLayout layout(input({}));
    EXPECT_EQ(layout.dayAtX(0), 0);
    EXPECT_EQ(layout.dayAtX(layout.axis + layout.columns[3].x + 1), 3);
    EXPECT_EQ(layout.dayAtX(1e6), 6);
}

// A second clock shows only if it differs from home on some day of the week; the zone's name does
// not matter. Paris and Berlin keep the same time, so Paris adds nothing.
TEST(WeekLayoutClocks, SecondClockRule)
{
    WeekLayout::Input in = input({});
    in.secondZone = QTimeZone("Europe/Paris");
    EXPECT_FALSE(WeekLayout(in).second);

    // Lagos keeps +1 all year; Berlin moves to +2 from the week's last day on.
    in.secondZone = QTimeZone("Africa/Lagos");
    EXPECT_FALSE(WeekLayout(in).second);
    in.weekStart = at(2026, 3, 24);
    const WeekLayout changing(in);
    // Looking at the first day alone would miss the change. The flag is false because this is the
    // chosen zone and not home.
    EXPECT_EQ(changing.second, (WeekLayout::SecondClock{QTimeZone("Africa/Lagos"), false}));
    EXPECT_EQ(changing.axis, 48 + WeekMetrics::second());

    Travel travel;
    travel.places[QDate(2026, 2, 5)] = tokyo();
    WeekLayout::Input away = input({});
    away.secondZone = QTimeZone("Africa/Lagos");
    away.itinerary = travel.itinerary();
    // On a week with a day away the home clock takes the place of the chosen zone, even though
    // Lagos was set.
    EXPECT_EQ(WeekLayout(away).second, (WeekLayout::SecondClock{QTimeZone("Europe/Berlin"), true}));
}

// A mark is the other zone's time at an hour of the given day. Tokyo is 8 hours ahead in this
// week, so 16:00 on Monday is midnight there and shows the new day's name, and 10:00 is 6 PM.
// Without a second zone the mark is empty.
TEST(WeekLayoutClocks, SecondClockMarks)
{
    WeekLayout::Input in = input({});
    EXPECT_EQ(WeekLayout(in).secondMark(9, 0), QString());
    in.secondZone = QTimeZone("Asia/Tokyo");
    const WeekLayout tokyoClock(in);
    EXPECT_EQ(tokyoClock.secondMark(16, 0), QStringLiteral("Tue")); // midnight in Tokyo
    EXPECT_EQ(tokyoClock.secondMark(10, 0), QStringLiteral("6 PM"));
    in.secondZone = QTimeZone("Asia/Kolkata");
    // Kolkata is 4 hours 30 minutes ahead of Berlin in winter: 9:00 is 13:30 there, written with
    // its minutes and without AM or PM.
    EXPECT_EQ(WeekLayout(in).secondMark(9, 0), QStringLiteral("1:30"));
}

// A wanted day is used if the week has it. A key outside the week, or none at all, falls back to
// today, and to the first column when the week has no today.
TEST(WeekLayoutClocks, FocusDayAndKinds)
{
    const Date now = at(2026, 2, 4, 10);
    const WeekLayout withToday(input({}, now));
    EXPECT_EQ(withToday.focusDay(withToday.dayKey(4)), 4);
    EXPECT_EQ(withToday.focusDay(withToday.dayKey(4) + 30), 2);
    EXPECT_EQ(withToday.focusDay(std::nullopt), 2);
    const WeekLayout without(input({}));
    EXPECT_EQ(without.focusDay(std::nullopt), 0);

    // Kinds compare days, not instants: midnight today is ten hours before now and still today,
    // while 23:00 yesterday is past.
    EXPECT_EQ(WeekLayout::kind(at(2026, 2, 4), now), WeekLayout::Kind::today);
    EXPECT_EQ(WeekLayout::kind(at(2026, 2, 5), now), WeekLayout::Kind::tomorrow);
    EXPECT_EQ(WeekLayout::kind(at(2026, 2, 6), now), WeekLayout::Kind::later);
    EXPECT_EQ(WeekLayout::kind(at(2026, 2, 3, 23), now), WeekLayout::Kind::past);
}

// An instant before the week gives the first column and one after it the last, so the result can
// be used as an index. The day is found in the given zone: 23:59 still belongs to Wednesday.
TEST(WeekLayoutClocks, DayIndexIsClamped)
{
    const WeekLayout layout(input({}));
    EXPECT_EQ(WeekLayout::dayIndex(at(2026, 1, 20), layout.days, berlin()), 0);
    EXPECT_EQ(WeekLayout::dayIndex(at(2026, 2, 4, 23, 59), layout.days, berlin()), 2);
    EXPECT_EQ(WeekLayout::dayIndex(at(2026, 3, 20), layout.days, berlin()), 6);
}
