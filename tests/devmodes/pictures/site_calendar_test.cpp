/*
 * Pins the larger calendar behind the site pictures: its order, its weekly routine and the one-off
 * events that follow. Many checks go by position, so an event added or moved in the middle shifts
 * the indexes used here. The events from index 187 on don't repeat, and the birthday stands last
 * with an id of its own. Links are put through the join engine to prove that they read as calls.
 */
#include "base/day_calendar.h"
#include "core/join_engine.h"
#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/site_calendar.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

TEST(SiteCalendar, TwoHundredThreeEventsInOrder)
{
    const QList<CalEvent> events = Snapshots::siteEvents();
    ASSERT_EQ(events.size(), 203);
    // Each id carries its event's position. The assertion stops at the first mismatch, since one
    // inserted event would make all later ones fail as well.
    for (int i = 0; i < 202; ++i)
        ASSERT_EQ(events.at(i)->id, QStringLiteral("site%1").arg(i));
    EXPECT_EQ(events.last()->id, QStringLiteral("site-bday"));
    EXPECT_TRUE(events.last()->isAllDay);
    EXPECT_EQ(events.last()->title, QStringLiteral("Sofia\u2019s birthday"));
    EXPECT_EQ(events.first()->title, QStringLiteral("Morning run"));
    EXPECT_EQ(events.first()->start, Snapshots::at(-35, 7, 0));
    EXPECT_EQ(events.at(186)->title, QStringLiteral("Weekly review"));
    EXPECT_EQ(events.at(186)->start, Snapshots::at(14, 16, 0));
    EXPECT_EQ(events.at(187)->title, QStringLiteral("Farmers market"));
    // Building the list a second time must give equal events, so nothing in it may come from the
    // clock or from chance.
    EXPECT_EQ(events, Snapshots::siteEvents());
}

TEST(SiteCalendar, TheRoutineByWeekday)
{
    const DayCalendar calendar = DayCalendar::current();
    QHash<QString, int> counts;
    QHash<int, QStringList> byWeekday;
    for (const CalEvent& event : Snapshots::siteEvents()) {
        if (!event->repeats)
            continue;
        ++counts[event->title];
        // The entry is created empty the first time a weekday is seen. Titles are kept in order of
        // first appearance, which the check for Friday's last one relies on.
        QStringList& titles = byWeekday[calendar.weekday(event->start)];
        if (!titles.contains(event->title))
            titles.append(event->title);
    }
    // Days -35 to 14 run from a Friday to a Friday, 50 days with eight Fridays and seven of each
    // other weekday. An event on every working day thus occurs 8 + 4 * 7 = 36 times, one on two
    // other weekdays 14 times.
    EXPECT_EQ(counts.value("Morning run"), 36);
    EXPECT_EQ(counts.value("Standup"), 36);
    EXPECT_EQ(counts.value("Spanish with Lucia"), 14);
    EXPECT_EQ(counts.value("Climbing"), 14);
    EXPECT_EQ(counts.value("Long run"), 7);
    EXPECT_EQ(counts.value("Weekly review"), 8);
    // Day 7 is Saturday, which has no repeating event at all.
    EXPECT_FALSE(byWeekday.contains(7));
    EXPECT_EQ(byWeekday.value(1), QStringList{"Long run"});
    EXPECT_EQ(byWeekday.value(6).last(), QStringLiteral("Weekly review"));
}

TEST(SiteCalendar, TheOneOffWeek)
{
    const QList<CalEvent> events = Snapshots::siteEvents();
    int open = 0;
    for (const CalEvent& event : events.mid(187)) {
        SCOPED_TRACE(event->title.toStdString());
        EXPECT_FALSE(event->repeats.has_value());
        // Adds one for each event awaiting an answer; an event without any response compares
        // unequal and adds nothing.
        open += event->myResponse == u"needsAction";
    }
    EXPECT_EQ(open, 1);
    EXPECT_EQ(events.at(196)->title, QStringLiteral("Partnership sync with Omar"));
    EXPECT_EQ(events.at(196)->myResponse, QStringLiteral("needsAction"));
    EXPECT_EQ(events.at(192)->title, QStringLiteral("Project 7 | Northwind \u2013 Kickoff Meeting"));
    // This event has its link in `url` alone, yet it is among those that must read as a call
    // below.
    EXPECT_TRUE(events.at(194)->url.has_value());
    EXPECT_FALSE(events.at(194)->conferenceURL.has_value());
    EXPECT_EQ(events.at(195)->end - events.at(195)->start, 1800);
    for (const int index : {188, 191, 192, 194, 195, 196, 201}) {
        const auto link = JoinEngine::link(events.at(index));
        EXPECT_TRUE(link && link->isCall) << events.at(index)->title.toStdString();
    }
}

} // namespace
