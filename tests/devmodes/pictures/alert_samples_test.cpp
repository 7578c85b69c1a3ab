/*
 * Checks how live events are picked for the alert pictures, and which sample stands in when none
 * fits. One test passes events through upcoming, which filters and sorts them; the other gives
 * candidates straight to find, which matches on the title. Both build their events with one helper
 * and tell the results apart by id.
 */
#include "devmodes/pictures/alert_samples.h"
#include "devmodes/pictures/sample_calendar.h"

#include <gtest/gtest.h>

namespace {

CalEvent live(const QString& id, const QString& title, Date start)
{
    return Snapshots::ev({id, title, start, start + 3600, "work"});
}

// Events last an hour, so "gone" is still running yet left out: the start decides, not the end.
// "b" is given first but starts a minute after the other two, so it comes last.
TEST(AlertSamples, UpcomingEventsEarliestFirstInTheStoresOrder)
{
    const Date soon = Date::now() + 7200;
    const QList<CalEvent> found = Snapshots::upcoming({
        live("b", "Later", soon + 60),
        live("gone", "Football class", Date::now() - 60),
        live("a1", "First", soon),
        live("a2", "Second", soon),
    });
    QStringList ids;
    for (const CalEvent& event : found)
        ids.append(event->id);
    EXPECT_EQ(ids, (QStringList{"a1", "a2", "b"}));
}

TEST(AlertSamples, FindsByTheTitlesStartInAnyCase)
{
    using Snapshots::AlertSamples::find;
    const Date soon = Date::now() + 7200;
    struct FindCase {
        const char* name;
        QList<CalEvent> candidates;
        QString id;
    };
    // Both events of the last case start at the same moment, so their place in the list decides.
    const FindCase cases[] = {
        {"nothing live: the sample", {}, "football"},
        {"capitals and more words", {live("live", "FOOTBALL CLASS for kids", soon)}, "live"},
        {"the word later in the title", {live("live", "Kids football class", soon)}, "football"},
        {"the first of two", {live("one", "Football class", soon), live("two", "Football class", soon)}, "one"},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find(c.candidates, Snapshots::AlertSamples::football)->id, c.id);
    }
    const CalEvent sample = find({}, Snapshots::AlertSamples::football);
    EXPECT_EQ(sample->title, QStringLiteral("Football class \u26bd\ufe0f"));
    EXPECT_EQ(sample->location, QStringLiteral("Maywood Park\n3330 Pruneridge Ave, Santa Clara, CA"));
    EXPECT_EQ(sample->start, Snapshots::at(6, 15, 0));
    EXPECT_FALSE(sample->myResponse.has_value());
    EXPECT_EQ(find({}, Snapshots::AlertSamples::gym)->start, Snapshots::at(1, 7, 0));
}

} // namespace
