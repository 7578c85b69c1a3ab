/*
 * Checks how times, ranges, hour labels and durations are worded. The clock tests run once per
 * locale, with the fixture switching the global locale before each and resetting it after, and
 * branch on whether that locale uses a twelve-hour clock. Expected texts are literals where
 * wording matters, or are built from full and brief where only the zone shift is tested.
 */
#include "core/time_text.h"

#include "base/day_calendar.h"
#include "base/formats.h"

#include <gtest/gtest.h>

namespace {

// Day-period symbols may follow a narrow no-break space in CLDR, so texts are compared with
// every kind of blank made plain.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

Date berlin(int hour, int minute = 0, int day = 4)
{
    return DayCalendar(QTimeZone("Europe/Berlin")).date(2024, 3, day, hour, minute);
}

class TimeTextTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { Formats::setCurrentLocaleName(QString::fromLatin1(GetParam())); }
    void TearDown() override { Formats::setCurrentLocaleName(QString()); }
    // Decided from the parameter rather than from TimeText::is24h, so the expected branch does not
    // depend on the code under test.
    bool twelveHour() const { return QString::fromLatin1(GetParam()) == QLatin1String("en_US"); }
};

} // namespace

TEST_P(TimeTextTest, ClockAndRanges)
{
    if (twelveHour()) {
        EXPECT_FALSE(TimeText::is24h());
        EXPECT_EQ(plain(TimeText::full(berlin(9, 5))), QStringLiteral("9:05 AM"));
        EXPECT_EQ(TimeText::brief(berlin(21, 5)), QStringLiteral("9:05"));
        // The day period is written once when both ends share it. 11:00 to 13:00 needs both, as
        // does 23:00 to 01:00 on the next day.
        EXPECT_EQ(plain(TimeText::range(berlin(9), berlin(10, 30))), QStringLiteral("9:00–10:30 AM"));
        EXPECT_EQ(plain(TimeText::range(berlin(11), berlin(13))), QStringLiteral("11:00 AM–1:00 PM"));
        EXPECT_EQ(plain(TimeText::range(berlin(23), berlin(1, 0, 5))), QStringLiteral("11:00 PM–1:00 AM"));
    } else {
        EXPECT_TRUE(TimeText::is24h());
        EXPECT_EQ(TimeText::full(berlin(9, 5)), QStringLiteral("09:05"));
        EXPECT_EQ(TimeText::brief(berlin(21, 5)), QStringLiteral("21:05"));
        EXPECT_EQ(TimeText::range(berlin(9), berlin(10, 30)), QStringLiteral("09:00–10:30"));
        EXPECT_EQ(TimeText::range(berlin(11), berlin(13)), QStringLiteral("11:00–13:00"));
    }
}

TEST_P(TimeTextTest, OtherZonesOnlyWhenTheirOffsetDiffers)
{
    const Date nine = berlin(9);
    const QTimeZone paris("Europe/Paris");
    const QTimeZone singapore("Asia/Singapore"); // seven hours ahead in March
    EXPECT_EQ(TimeText::clock(nine, paris), TimeText::full(nine));
    EXPECT_EQ(TimeText::clock(nine, std::nullopt), TimeText::full(nine));
    EXPECT_EQ(TimeText::clock(nine, singapore), TimeText::full(berlin(16)));
    EXPECT_EQ(TimeText::brief(nine, singapore), TimeText::brief(berlin(16)));
    // A range moved to another zone is joined from brief times, so in en_US it reads 4:00–5:00
    // with no day period. Paris shares Berlin's offset, so its range keeps the ordinary form.
    EXPECT_EQ(TimeText::range(nine, berlin(10), singapore),
              TimeText::brief(berlin(16)) + QChar(0x2013) + TimeText::brief(berlin(17)));
    EXPECT_EQ(TimeText::range(nine, berlin(10), paris), TimeText::range(nine, berlin(10)));
}

TEST_P(TimeTextTest, HourLabels)
{
    if (twelveHour()) {
        EXPECT_EQ(TimeText::hour(0, true), QStringLiteral("12 AM"));
        // Twelve is "noon" whatever the flag says. For other hours the flag decides whether AM or
        // PM follows the number.
        EXPECT_EQ(TimeText::hour(12, false), QStringLiteral("noon"));
        EXPECT_EQ(TimeText::hour(12, true), QStringLiteral("noon"));
        EXPECT_EQ(TimeText::hour(15, false), QStringLiteral("3"));
        EXPECT_EQ(TimeText::hour(13, true), QStringLiteral("1 PM"));
        EXPECT_EQ(TimeText::hour(9, true), QStringLiteral("9 AM"));
    } else {
        // On a 24-hour clock the flag adds nothing, and hours are padded to two digits.
        EXPECT_EQ(TimeText::hour(13, true), QStringLiteral("13"));
        EXPECT_EQ(TimeText::hour(9, false), QStringLiteral("09"));
        EXPECT_EQ(TimeText::hour(12, false), QStringLiteral("12"));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, TimeTextTest, ::testing::Values("en_US", "en_GB", "de_DE"));

TEST(TimeText, Durations)
{
    // Below an hour, negatives included, the text stays in minutes. From 60 on, minutes are padded
    // and dropped when zero: 65 is 1h 05m, 60 is 1h. Hours do not roll over into days.
    const QList<std::pair<int, QString>> cases{
        {-5, "-5 min"}, {0, "0 min"}, {45, "45 min"}, {59, "59 min"}, {60, "1h"},
        {65, "1h 05m"}, {150, "2h 30m"}, {1440, "24h"}};
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(TimeText::minutes(minutes), text) << minutes;
}
