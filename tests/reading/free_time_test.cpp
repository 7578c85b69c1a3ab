/*
 * Checks the free gaps that FreeTime finds in one working day and the message that offers such
 * gaps over several days. The gaps depend on working hours, the current time and the events; the
 * message adds limits per day, time zones and trips. Working hours come from the shared settings,
 * so a test that changes them has to put them back.
 */
#include "reading/free_time.h"

#include "base/defaults.h"
#include "core/time_text.h"
#include "reading/itinerary.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

// Tuesday 4 March 2025.
Date tuesday()
{
    return at(2025, 3, 4);
}

// Seconds are printed for the start alone, because that is where the current time can enter a gap.
QStringList slots(const QList<FreeTime::Gap>& gaps)
{
    QStringList found;
    for (const auto& [from, to] : gaps) {
        const auto a = DayCalendar::current().components(from);
        const auto b = DayCalendar::current().components(to);
        found.append(QString::asprintf("%02d:%02d:%02d-%02d:%02d", a.hour, a.minute, a.second, b.hour, b.minute));
    }
    return found;
}

// The end is found by adding a calendar day, not 24 hours, so it falls on midnight even when the
// clocks change.
CalEvent allDay(const QString& title, Date day)
{
    return EventBuilder(event(title, day, DayCalendar::current().addingDays(day, 1))).allDay();
}

TEST(FreeTime, GapsInWorkingHours)
{
    // At 06:00 the gap waits for 09:00. At 10:07 it starts at the next quarter, 10:15, but at
    // 10:15:30 the odd seconds stay and don't push it on to 10:30.
    EXPECT_EQ(slots(FreeTime::gaps(tuesday(), {}, at(2025, 3, 4, 6), 30)), QStringList({"09:00:00-18:00"}));
    EXPECT_EQ(slots(FreeTime::gaps(tuesday(), {}, at(2025, 3, 4, 10, 7), 30)), QStringList({"10:15:00-18:00"}));
    EXPECT_EQ(slots(FreeTime::gaps(tuesday(), {}, at(2025, 3, 4, 10, 15, 30), 30)), QStringList({"10:15:30-18:00"}));

    const CalEvent meeting = minutes(QStringLiteral("Meeting"), at(2025, 3, 4, 11), 60);
    // 10:40 rounds to 10:45, leaving 15 minutes before the meeting. That is under the 30 asked
    // for, so the first gap is after it.
    EXPECT_EQ(slots(FreeTime::gaps(tuesday(), {meeting}, at(2025, 3, 4, 10, 40), 30)), QStringList({"12:00:00-18:00"}));

    const CalEvent lunch = placed(minutes(QStringLiteral("Lunch"), at(2025, 3, 4, 13), 60), QStringLiteral("Borchardt, Französische Str. 47"));
    // An event with a place takes time before it as well: the gap ends at 12:35, 25 minutes before
    // lunch. The next one opens right at 14:00.
    EXPECT_EQ(slots(FreeTime::gaps(tuesday(), {lunch}, at(2025, 3, 4, 6), 30)), QStringList({"09:00:00-12:35", "14:00:00-18:00"}));

    // Free from 16:50 to 17:25 rounds to 17:00–17:25: too short.
    const QList<CalEvent> tight{event(QStringLiteral("A"), at(2025, 3, 4, 9), at(2025, 3, 4, 16, 50)),
                                event(QStringLiteral("B"), at(2025, 3, 4, 17, 25), at(2025, 3, 4, 18))};
    EXPECT_TRUE(FreeTime::gaps(tuesday(), tight, at(2025, 3, 4, 6), 30).isEmpty());

    // A short event inside a long one does not open a gap.
    const QList<CalEvent> nested{minutes(QStringLiteral("Offsite"), at(2025, 3, 4, 10), 240),
                                 minutes(QStringLiteral("Call"), at(2025, 3, 4, 11), 30)};
    EXPECT_EQ(slots(FreeTime::gaps(tuesday(), nested, at(2025, 3, 4, 6), 30)), QStringList({"09:00:00-10:00", "14:00:00-18:00"}));
}

TEST(FreeTime, DaysOffAreNotOffered)
{
    // Case doesn't matter, and "away" must be a word of its own: "Awayday" leaves the day free, as
    // does a birthday.
    const struct {
        const char* title;
        bool off;
    } cases[] = {{"Out of office", true}, {"PTO", true}, {"sick", true}, {"Away at a wedding", true},
                 {"Awayday", false},      {"Mum's birthday", false}};
    for (const auto& c : cases)
        EXPECT_EQ(FreeTime::gaps(tuesday(), {allDay(c.title, tuesday())}, at(2025, 3, 4, 6), 30).isEmpty(), c.off) << c.title;
    const CalEvent stay = event(QStringLiteral("Hotel Adlon"), at(2025, 3, 3, 15), at(2025, 3, 6, 11));
    CalEvent allDayStay = stay;
    // An all-day hotel stay blocks the days it covers, though its title has none of the words
    // above.
    allDayStay.edit().isAllDay = true;
    EXPECT_TRUE(FreeTime::gaps(tuesday(), {allDayStay}, at(2025, 3, 4, 6), 30).isEmpty());
}

TEST(FreeTime, WorkingHoursComeFromTheSettingsWhenTheyAreNumbers)
{
    Defaults::standard().setValue(QStringLiteral("workStart"), 600);
    // A text value is ignored, so the end stays at 1080 minutes, which is 18:00. The number 600 is
    // accepted and moves the start to 10:00.
    Defaults::standard().setValue(QStringLiteral("workEnd"), QStringLiteral("17:00"));
    EXPECT_EQ(FreeTime::workStart(), 600);
    EXPECT_EQ(FreeTime::workEnd(), 1080);
    EXPECT_EQ(slots(FreeTime::gaps(tuesday(), {}, at(2025, 3, 4, 6), 30)), QStringList({"10:00:00-18:00"}));
    // These settings are shared by the whole process. Left in place, they would shift the 09:00
    // start that other tests expect.
    Defaults::standard().remove(QStringLiteral("workStart"));
    Defaults::standard().remove(QStringLiteral("workEnd"));
}

TEST(FreeTime, TheShareTextOffersThreeSlotsOnThreeWorkingDays)
{
    // Friday 7 March, 08:00: Friday, then Monday and Tuesday (the weekend is skipped).
    const Date friday = at(2025, 3, 7, 8);
    QList<CalEvent> busy;
    // The four meetings leave five free hours on Friday: 9, 11, 13, 15 and 17. Only the first
    // three may be offered.
    for (int hour : {10, 12, 14, 16})
        busy.append(minutes(QStringLiteral("Slot"), at(2025, 3, 7, hour), 60));
    const QString text = FreeTime::shareText(busy, friday, std::nullopt, nullptr);
    const QStringList lines = text.split(u'\n');
    // Two opening lines, a heading and one slot for each of three days, and two more slots on
    // Friday make ten lines. Friday's slots take indexes 3 to 5, which puts Monday's heading at 6.
    ASSERT_EQ(lines.size(), 2 + 3 * 2 + 2);
    EXPECT_EQ(lines[0], u"Here are a few times that work for me:");
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], u"Fri, Mar 7");
    EXPECT_EQ(lines[3], QStringLiteral("   ") + TimeText::range(at(2025, 3, 7, 9), at(2025, 3, 7, 10)) + QStringLiteral(" CET"));
    EXPECT_EQ(lines[6], u"Mon, Mar 10");
    EXPECT_EQ(lines[8], u"Tue, Mar 11");
    EXPECT_EQ(text.count(QStringLiteral("\n   ")), 5);
}

TEST(FreeTime, TheirZoneIsAddedWhenItDiffers)
{
    // New York is six hours behind Berlin on this date, so 9:00 to 18:00 becomes 3:00 AM to 12:00
    // PM.
    const QString text = FreeTime::shareText({}, at(2025, 3, 7, 8), QTimeZone("America/New_York"), nullptr);
    const QStringList lines = text.split(u'\n');
    // The space before AM and PM may be a narrow no-break space or a plain one, depending on the
    // locale data, so both are accepted.
    EXPECT_TRUE(lines[3].endsWith(u"(3:00\u202fAM–12:00\u202fPM EST)") || lines[3].endsWith(u"(3:00 AM–12:00 PM EST)")) << qPrintable(lines[3]);
    const QString same = FreeTime::shareText({}, at(2025, 3, 7, 8), QTimeZone("Europe/Berlin"), nullptr);
    EXPECT_FALSE(same.contains(u'('));
}

TEST(FreeTime, TripDaysAndFullFortnightsGiveNothing)
{
    Itinerary away({}, QTimeZone("America/New_York"));
    // Berlin is a trip for someone based in New York, and the entries cover three weeks without a
    // gap, so no free day is left to offer.
    for (int day = 7; day <= 28; ++day)
        away.byDay.insert(Itinerary::key(at(2025, 3, day)), {QStringLiteral("Berlin"), QTimeZone("Europe/Berlin")});
    // The greeting is still returned with nothing under it, so a caller can't detect this case by
    // testing for empty text.
    EXPECT_EQ(FreeTime::shareText({}, at(2025, 3, 7, 8), std::nullopt, &away),
              u"Here are a few times that work for me:\n");
}

} // namespace
