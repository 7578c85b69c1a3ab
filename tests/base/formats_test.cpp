/*
 * Checks the texts Formats makes for dates, times, weekday and month lists and zone names against
 * literal strings in several locales. Most tests ask an object from forLocale directly and pass
 * the zone along, so the expected text hangs on nothing else. Two tests change state of the whole
 * process, the locale variables of the environment and the current locale name, and put it back at
 * their end so that later tests start from the usual locale.
 */
#include "base/formats.h"

#include <gtest/gtest.h>

namespace {
const QTimeZone berlin("Europe/Berlin");
} // namespace

TEST(Formats, LocaleComesFromLcAllThenLcTimeThenLang)
{
    struct Row { const char* lcAll; const char* lcTime; const char* lang; const char* expected; };
    // Each row leaves one more variable empty, so the next in rank has to answer. The rows also
    // show that the encoding and a modifier are cut off ("fr_FR.UTF-8@euro" gives "fr_FR") and
    // that "C", which names no language, falls back to "en_US".
    const Row rows[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8", "de_DE"},
        {"", "fr_FR.UTF-8@euro", "en_GB.UTF-8", "fr_FR"},
        {"", "", "en_GB.UTF-8", "en_GB"},
        {"", "", "C", "en_US"},
    };
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_TIME"), qgetenv("LANG")};
    for (const Row& row : rows) {
        qputenv("LC_ALL", row.lcAll);
        qputenv("LC_TIME", row.lcTime);
        qputenv("LANG", row.lang);
        EXPECT_EQ(Formats::environmentLocaleName(), row.expected);
    }
    // A variable that was unset before comes back as an empty one, which the rows above show being
    // passed over.
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_TIME", saved[1]);
    qputenv("LANG", saved[2]);
}

TEST(Formats, SkeletonsFollowTheLocale)
{
    const Date date = Date::fromUnix(1772524800); // 2026-03-03 08:00 UTC, a Tuesday
    // A skeleton names only the fields wanted; the locale picks their order and punctuation, so
    // "EEEd" puts the day first here although the weekday is asked for first.
    EXPECT_EQ(Formats::forLocale("en_US").formatSkeleton(date, "EEEd", berlin), "3 Tue");
    EXPECT_EQ(Formats::forLocale("en_US").formatSkeleton(date, "MMMMd", berlin), "March 3");
    EXPECT_EQ(Formats::forLocale("de_DE").formatSkeleton(date, "MMMMd", berlin), "3. März");
    EXPECT_EQ(Formats::forLocale("en_US").formatSkeleton(date, "EEEEMMMMd", berlin),
              "Tuesday, March 3");
}

TEST(Formats, FixedPatternsInAZone)
{
    const Date date = Date::fromUnix(1772524800);
    const Formats& formats = Formats::forLocale("en_US");
    EXPECT_EQ(formats.format(date, "yyyy-MM-dd HH:mm:ss", berlin), "2026-03-03 09:00:00");
    // India is 5:30 ahead of UTC, so 08:00 UTC reads 13:30; a zone offset that is no whole hour
    // must survive.
    EXPECT_EQ(formats.format(date, "HH:mm", QTimeZone("Asia/Kolkata")), "13:30");
    EXPECT_EQ(formats.format(date, "yyyy-MM-dd HH:mm:ss"), "2026-03-03 09:00:00"); // TZ is pinned
}

TEST(Formats, TwelveAndTwentyFourHourStyles)
{
    EXPECT_TRUE(Formats::forLocale("en_US").shortTimePattern().contains(u'h'));
    EXPECT_TRUE(Formats::forLocale("en_US").shortTimePattern().contains(u'a'));
    EXPECT_TRUE(Formats::forLocale("de_DE").shortTimePattern().contains("HH"));
    EXPECT_EQ(Formats::forLocale("en_US").pmSymbol(), "PM");
    // The lists start at Sunday in both locales, which is why index 1 below is Monday in German
    // too.
    EXPECT_EQ(Formats::forLocale("en_US").weekdayNames(Formats::Width::Wide).first(), "Sunday");
    EXPECT_EQ(Formats::forLocale("en_US").monthNames(Formats::Width::Abbreviated).size(), 12);
    EXPECT_EQ(Formats::forLocale("de_DE").weekdayNames(Formats::Width::Abbreviated).at(1), "Mo.");
}

TEST(Formats, CurrentCanBeOverriddenAndReset)
{
    Formats::setCurrentLocaleName("de_DE.UTF-8");
    EXPECT_EQ(Formats::current().localeName(), "de_DE");
    Formats::setCurrentLocaleName({});
    // With the override cleared the default answers again, and the test expects that to be en_US.
    EXPECT_EQ(Formats::current().localeName(), "en_US");
}

TEST(Formats, DayTextsKeepTheLocalesOrderOfWeekdayAndDay)
{
    const Date monday = Date::fromUnix(1791187200); // 2026-10-05 08:00 UTC
    const Date first = Date::fromUnix(1790841600);  // 2026-10-01 08:00 UTC, a Thursday
    using Fields = Formats::DayFields;
    // The month decides the comma in English ("Thu 1" but "Thu, Oct 1"), while German has it in
    // both forms and Japanese puts the weekday in brackets after the day.
    const struct {
        const char* locale;
        Date date;
        Fields fields;
        const char* text;
    } rows[] = {
        {"en_US", first, Fields::weekdayDay, "Thu 1"},
        {"en_US", monday, Fields::weekdayDay, "Mon 5"},
        {"en_US", first, Fields::weekdayMonthDay, "Thu, Oct 1"},
        {"en_US", monday, Fields::fullWeekdayDay, "Monday 5"},
        {"en_GB", monday, Fields::weekdayDay, "Mon 5"},
        {"de_DE", first, Fields::weekdayDay, "Do., 1."},
        {"de_DE", first, Fields::weekdayMonthDay, "Do., 1. Okt."},
        {"de_DE", monday, Fields::fullWeekdayDay, "Montag, 5."},
        {"ja_JP", first, Fields::weekdayDay, "1日(木)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Formats::forLocale(row.locale).day(row.date, row.fields, berlin), row.text) << row.locale;
}

TEST(Formats, ZoneNamesAreTheGenericOnesInSummerAndWinter)
{
    // No date is passed, so the name can't depend on summer time.
    EXPECT_EQ(Formats::forLocale("en_US").zoneName(berlin), "Central European Time");
    EXPECT_EQ(Formats::forLocale("en_US").zoneName(QTimeZone("America/Los_Angeles")), "Pacific Time");
    EXPECT_EQ(Formats::forLocale("de_DE").zoneName(berlin), "Mitteleuropäische Zeit");
    // A fixed offset is no zone of the locale's: it keeps its identifier.
    const QTimeZone fixed(3600);
    EXPECT_EQ(Formats::forLocale("en_US").zoneName(fixed), QString::fromUtf8(fixed.id()));
}
