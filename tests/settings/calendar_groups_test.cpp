/*
 * Checks how calendars are gathered into groups by account and sorted by their event counts, with
 * holidays, birthdays and transferred copies moved to one last group whatever their account.
 */
#include "settings/calendar_groups.h"

#include <gtest/gtest.h>

namespace {

CalInfo calendar(const QString& id, const QString& name, const QString& account)
{
    return {id, name, account, CalEvent::Source::system, {}};
}

QStringList names(const CalendarGroup& group)
{
    QStringList list;
    for (const CalInfo& c : group.calendars)
        list.append(c.name);
    return list;
}

TEST(CalendarGroup, OrdersByCountThenNameAndPutsNoiseLast)
{
    const QList<CalInfo> calendars {
        calendar("a:zeta", "Zeta", "Home"),       calendar("a:alpha", "Alpha", "Home"),
        calendar("a:beta", "Beta", "Home"),       calendar("a:gamma", "Gamma", "Home"),
        calendar("a:hol", "US Holidays", "Home"), calendar("a:bday", "Birthdays", "Work"),
        calendar("a:old", "Transferred from Old Mac", "Work"), calendar("a:notes", "My transferred from notes", "Work"),
        calendar("a:work", "Meetings", "Work"),   calendar("a:club", "Club", "Club"),
    };
    // Calendars without an entry count as zero. Home sums to 3 + 1 = 4, because the 50 holidays
    // leave with the noise group; Work has 2 + 2 and Club 4, so all three tie and go by name.
    const QHash<QString, int> counts {{"a:zeta", 3}, {"a:alpha", 1}, {"a:hol", 50}, {"a:work", 2}, {"a:notes", 2},
                                      {"a:club", 4}};
    const QList<CalendarGroup> groups = CalendarGroup::make(calendars, counts);
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].name, "Club") << "equal sums of four go by name";
    EXPECT_EQ(groups[1].name, "Home");
    EXPECT_EQ(names(groups[1]), (QStringList {"Zeta", "Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(groups[2].name, "Work");
    // The words "transferred from" mark a copy only at the start of a name, so this one stays with
    // its account.
    EXPECT_EQ(names(groups[2]), (QStringList {"Meetings", "My transferred from notes"}));
    EXPECT_EQ(groups[3].name, "Holidays, birthdays and copies");
    EXPECT_TRUE(groups[3].noise);
    // Counts order this group too: 50 first, then the two without events by name.
    EXPECT_EQ(names(groups[3]), (QStringList {"US Holidays", "Birthdays", "Transferred from Old Mac"}));
}

TEST(CalendarGroup, NoCalendarsMakeNoGroups)
{
    EXPECT_TRUE(CalendarGroup::make({}, {}).isEmpty());
}

} // namespace
