/*
 * Checks how a widget timeline picks its moments, which entry is current at a given clock time,
 * and how an entry becomes a dark flag, a background and a tap link. The moments flow from a clock
 * time through base and timeline into dated entries, which current and the view functions then
 * read. Expected dates are rebuilt here independently, so a change to the spacing must be made in
 * both places. The view tests share the coordinate held by Sky, so each sets it before relying on
 * it.
 */
#include "widget/shared/widget_timeline.h"

#include "core/ink.h"
#include "core/sky.h"
#include "widget/shared/widget_links.h"
#include "widget_items.h"

#include <gtest/gtest.h>

using namespace WidgetItems;

namespace {

QList<Date> dates(const WidgetTimeline::Timeline& timeline)
{
    QList<Date> made;
    for (const auto& entry : timeline.entries)
        made.append(entry.date);
    return made;
}

// Minute steps run from base to base + 59 minutes, then five-minute steps from 60 to 120
// inclusive, giving 60 + 13 = 73 dates.
QList<Date> fixedDates(Date now, Date base)
{
    QList<Date> made;
    // A now off the whole minute gets its own leading entry, making 74; when it equals base,
    // adding it would duplicate the first step.
    if (now != base)
        made.append(now);
    for (int k = 0; k < 60; ++k)
        made.append(base + k * 60);
    for (int k = 60; k <= 120; k += 5)
        made.append(base + k * 60);
    return made;
}

} // namespace

TEST(WidgetTimeline, BaseIsNowOnAWholeMinuteElseTheNextMinute)
{
    EXPECT_EQ(WidgetTimeline::base(at(10, 20, 30)), at(10, 21));
    EXPECT_EQ(WidgetTimeline::base(at(10, 20)), at(10, 20));
    // The second field is 0 though the moment has a fraction: now itself, fraction kept.
    EXPECT_EQ(WidgetTimeline::base(at(10, 20) + 0.25), at(10, 20) + 0.25);
    // Half a second short of the minute still moves up to 10:21, and the fraction is dropped,
    // unlike the case above.
    EXPECT_EQ(WidgetTimeline::base(at(10, 20, 59) + 0.5), at(10, 21));
}

TEST(WidgetTimeline, FixedEntriesAndReload)
{
    const auto between = WidgetTimeline::timeline(at(10, 20, 30), std::nullopt);
    EXPECT_EQ(dates(between), fixedDates(at(10, 20, 30), at(10, 21)));
    EXPECT_EQ(between.entries.size(), 74);
    EXPECT_EQ(between.entries.last().date, at(12, 21));
    // Reload comes one hour after base while the entries reach two hours, so a late reload still
    // has entries to show.
    EXPECT_EQ(between.reload, at(11, 21));

    const auto onTheMinute = WidgetTimeline::timeline(at(10, 20), std::nullopt);
    EXPECT_EQ(onTheMinute.entries.size(), 73);
    EXPECT_EQ(dates(onTheMinute), fixedDates(at(10, 20), at(10, 20)));
}

TEST(WidgetTimeline, ItemMomentsWithinTwoHours)
{
    const Date now = at(10, 20, 30);
    const Date base = at(10, 21);
    // Its end lies past the two-hour limit, so only its start and leaveBy add dates.
    auto leaving = item("go", base + 93 * 60, 57); // ends at base + 150 minutes
    leaving.leaveBy = base + 61 * 60 + 30;
    const auto timeline = WidgetTimeline::timeline(
        now, snapshot({leaving, item("grid", base + 90 * 60, 10), item("edge", base + 7200, 30),
                       item("past", now - 60, 10)}));
    QList<Date> expected = fixedDates(now, base);
    // The start of "past" is before now and adds nothing, while its end, 10:29:30, falls between
    // minute steps. The start of "edge" sits exactly on the last step, base + 120 minutes.
    expected += {base + 93 * 60, base + 61 * 60 + 30, base + 100 * 60 + 0, now + 9 * 60};
    // "grid" ends at base + 100 minutes, on the five-minute grid already; "past" ends 9 minutes from now.
    expected.removeOne(base + 100 * 60);
    std::sort(expected.begin(), expected.end());
    // std::unique only drops adjacent equals, so the sort must come first.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(dates(timeline), expected);
    for (const auto& entry : timeline.entries)
        ASSERT_TRUE(entry.snap);
}

TEST(WidgetTimeline, TheCurrentEntryIsTheLatestNotAfterTheClock)
{
    const auto timeline = WidgetTimeline::timeline(at(10, 20, 30), std::nullopt);
    EXPECT_EQ(WidgetTimeline::current(timeline, at(10, 20, 30)).date, at(10, 20, 30));
    EXPECT_EQ(WidgetTimeline::current(timeline, at(10, 21, 59)).date, at(10, 21));
    // A timer that fires late, after sleep, still picks by the clock.
    EXPECT_EQ(WidgetTimeline::current(timeline, at(11, 47)).date, at(11, 46));
    // With the clock before every entry, the first one is used.
    EXPECT_EQ(WidgetTimeline::current(timeline, at(10, 0)).date, at(10, 20, 30));
}

TEST(WidgetTimeline, SampleAndProviderEntries)
{
    const Date now = at(10, 0);
    const WidgetSnapshot sample = WidgetTimeline::sample(now);
    // Asserted rather than expected, because the lines below index up to items[2].
    ASSERT_EQ(sample.items.size(), 3);
    EXPECT_EQ(sample.items[1].title, "Firmware review");
    EXPECT_EQ(sample.items[1].start, now + 72 * 60);
    EXPECT_EQ(sample.items[1].end, now + 117 * 60);
    EXPECT_EQ(sample.items[2].service, "FaceTime");
    EXPECT_EQ(sample.items[0].others, 3);
    EXPECT_FALSE(sample.allDay || sample.latitude);
    EXPECT_FALSE(WidgetDay(sample, now).reads);

    EXPECT_TRUE(WidgetTimeline::placeholder(now).snap);
    EXPECT_TRUE(WidgetTimeline::snapshotEntry(now, std::nullopt, true).snap);
    EXPECT_FALSE(WidgetTimeline::snapshotEntry(now, std::nullopt, false).snap);
    // An existing snapshot with no items is kept as it is; the true flag fills in a snapshot only
    // when there is none.
    const auto own = WidgetTimeline::snapshotEntry(now, snapshot({}), true);
    ASSERT_TRUE(own.snap);
    EXPECT_TRUE(own.snap->items.isEmpty());
}

TEST(WidgetEntryView, DarkBySunUnlessTheDesktopIsDark)
{
    Sky::setCoordinate(Sky::Coordinate{52.52, 13.405});
    const Sky::SunTimes sun = Sky::sunTimes(at(12, 0));
    const Date midnight = at(0, 0);
    // Sun times count in minutes from midnight, hence the factor of 60. These entries carry no
    // snapshot, so the coordinate set above stays in force.
    const auto atMinute = [&](double minute) { return WidgetTimeline::Entry{midnight + minute * 60, std::nullopt}; };
    EXPECT_TRUE(WidgetEntryView::isDark(atMinute(sun.sunset + 41), false));
    // The morning switch lies between 31 and 29 minutes before sunrise, so it is already light
    // before the sun is up.
    EXPECT_FALSE(WidgetEntryView::isDark(atMinute(sun.sunrise - 29), false));
    EXPECT_TRUE(WidgetEntryView::isDark(atMinute(sun.sunrise - 31), false));
    EXPECT_TRUE(WidgetEntryView::isDark(atMinute(12 * 60), true));
    EXPECT_FALSE(WidgetEntryView::isDark(atMinute(12 * 60), false));
}

TEST(WidgetEntryView, ACoordinateNeedsBothHalves)
{
    Sky::setCoordinate(Sky::Coordinate{52.52, 13.405});
    WidgetSnapshot half = snapshot({});
    half.latitude = -33.9;
    // Called for its side effect: isDark hands the snapshot's coordinate to Sky, and a latitude
    // alone must leave the earlier pair untouched.
    WidgetEntryView::isDark({at(12, 0), half}, false);
    EXPECT_EQ(Sky::coordinate(), (Sky::Coordinate{52.52, 13.405}));
    half.longitude = 18.4;
    WidgetEntryView::isDark({at(12, 0), half}, false);
    EXPECT_EQ(Sky::coordinate(), (Sky::Coordinate{-33.9, 18.4}));
    // Clears the shared coordinate so that it doesn't carry over into later tests.
    Sky::setCoordinate(std::nullopt);
}

TEST(WidgetEntryView, TapLinks)
{
    const WidgetSnapshot snap = snapshot({call("a:team/1", at(9, 10), 30)});
    const WidgetTimeline::Entry entry{at(9, 0), snap};
    // The call starts ten minutes after this entry, so the small size links to joining it; at
    // 8:00, 70 minutes ahead, it falls back to the week.
    EXPECT_EQ(WidgetEntryView::tapURL(entry, WidgetSize::small), "kelvoy://join?id=a%3Ateam%2F1");
    EXPECT_EQ(WidgetEntryView::tapURL(entry, WidgetSize::medium), "kelvoy://week");
    EXPECT_EQ(WidgetEntryView::tapURL(entry, WidgetSize::large), "kelvoy://week");
    EXPECT_EQ(WidgetEntryView::tapURL({at(8, 0), snap}, WidgetSize::small), "kelvoy://week");
    EXPECT_EQ(WidgetEntryView::tapURL({at(8, 0), std::nullopt}, WidgetSize::small), "kelvoy://week");
    EXPECT_EQ(WidgetEntryView::background(true), Ink::nightPaper);
    EXPECT_EQ(WidgetEntryView::background(false), Rgb::bytes(255, 255, 255));
}

// Stricter than usual percent-encoding, which leaves - _ . ~ alone. Other characters are encoded
// per UTF-8 byte, so é gives %C3%A9, and a space becomes %20, not a plus.
TEST(WidgetLinks, OnlyAsciiLettersAndDigitsStay)
{
    const std::pair<QString, const char*> cases[] = {
        {"x:y/1", "x%3Ay%2F1"},
        {"g:me@example.org:abc-1_2.3~4", "g%3Ame%40example%2Eorg%3Aabc%2D1%5F2%2E3%7E4"},
        {QString::fromUtf8("a:Café"), "a%3ACaf%C3%A9"},
        {"a b+c", "a%20b%2Bc"},
    };
    for (const auto& [id, encoded] : cases) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(WidgetLinks::encodedId(id), encoded);
    }
    EXPECT_EQ(WidgetLinks::directions("a:1"), "kelvoy://directions?id=a%3A1");
    EXPECT_EQ(WidgetLinks::week("a:1"), "kelvoy://week?id=a%3A1");
}
