// The store's parts on their own, where a rule is plainer to show without a store around it.
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "store/background.h"
#include "store/held_pages.h"
#include "store/widget_writer.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The tests look only at which years are held, so the almanacs can be empty.
Almanac emptyAlmanac()
{
    return Almanac({}, Rhythm(), Itinerary(), [](const CalEvent&) { return CalendarShape(CalendarShape::dot); });
}

QMap<int, Almanac> years(const QList<int>& held)
{
    QMap<int, Almanac> almanacs;
    for (const int year : held)
        almanacs.insert(year, emptyAlmanac());
    return almanacs;
}

} // namespace

TEST(HeldPagesTest, AYearReadKeepsThreeAndDropsTheFarthestTheEarlierOfTwo)
{
    struct Case {
        const char* name;
        QList<int> held;
        int year;
        QList<int> kept;
    };
    // The third case lies 7, 2 and 1 years from 2027, so 2020 goes. In the last, 2024 and 2028 are
    // both two years from 2026, and the earlier goes.
    const Case cases[] = {
        {"room left", {2025, 2026}, 2027, {2025, 2026, 2027}},
        {"already held", {2025, 2026, 2027}, 2026, {2025, 2026, 2027}},
        {"farthest goes", {2020, 2025, 2026}, 2027, {2025, 2026, 2027}},
        {"of two as far, the earlier", {2024, 2025, 2028}, 2026, {2025, 2026, 2028}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeldPages::withYear(years(c.held), c.year, emptyAlmanac()).keys(), c.kept);
    }
}

TEST(HeldPagesTest, OnlyTheNewestReadOfAWeekCountsAndAYearIsReadOnceAtATime)
{
    HeldPages pages;
    // Seven days in seconds, so the two dates name neighbouring weeks.
    const Date week(0), other(604'800);
    const quint64 first = pages.beginWeekRead(week);
    const quint64 second = pages.beginWeekRead(week);
    const quint64 elsewhere = pages.beginWeekRead(other);
    // The second read of the week outdates the first, whose late answer must not overwrite the
    // newer one; a read of another week leaves both alone.
    EXPECT_FALSE(pages.isNewest(week, first));
    EXPECT_TRUE(pages.isNewest(week, second));
    EXPECT_TRUE(pages.isNewest(other, elsewhere));

    // True gives the caller the read of that year. Until endYearRead() further requests are
    // refused, so a read that ended without it would block the year for good.
    EXPECT_TRUE(pages.beginYearRead(2026));
    EXPECT_FALSE(pages.beginYearRead(2026));
    pages.endYearRead(2026);
    EXPECT_TRUE(pages.beginYearRead(2026));

    pages.scheduleYearReload();
    EXPECT_FALSE(pages.yearReload().isActive()) << "no year held, nothing to reload";
    pages.setAlmanacs(years({2026}));
    pages.scheduleYearReload();
    EXPECT_TRUE(pages.yearReload().isActive());
}

TEST(WidgetWriterTest, WritesWhatChangedAndRepeatsTheSameAfterAnHour)
{
    // One writer serves the whole test, since it decides by comparing with what it wrote last.
    WidgetWriter writer;
    WidgetSnapshot snapshot;
    snapshot.written = Date(1000);
    snapshot.allDay = QStringList{"Holiday"};
    const auto written = [&](WidgetSnapshot next) {
        // With the old file gone, its presence after the call shows that this very call wrote it.
        QFile::remove(WidgetSnapshot::filePath());
        writer.write(next);
        return QFile::exists(WidgetSnapshot::filePath());
    };
    EXPECT_TRUE(written(snapshot));
    snapshot.written = snapshot.written + 3600;
    snapshot.latitude = 52.5; // the place alone is no change
    EXPECT_FALSE(written(snapshot));
    snapshot.allDay = QStringList{"Holiday", "Fair"};
    EXPECT_TRUE(written(snapshot));
    // The hour counts from the last write, at 4600: 8201 is 3601 seconds later. The 3600 seconds
    // tried above were not yet enough.
    snapshot.written = snapshot.written + 3601;
    EXPECT_TRUE(written(snapshot));
}

TEST(BackgroundTest, AJobsResultIsTakenInTheTurnOfTheEventLoopThatTellsOfItsEnd)
{
    Background background;
    QObject owner;
    bool resumed = false;
    // The lambda has a name because the coroutine reaches its captures through it; a temporary
    // would be gone by the time the coroutine resumes.
    const auto awaiting = [&]() -> QCoro::Task<> {
        std::function<int()> job = [] { return 1; };
        EXPECT_EQ(co_await background.run(&owner, std::move(job)), 1);
        resumed = true;
    };
    QCoro::Task<> task = awaiting();
    // Waits for the job to end but runs no event loop, so the result is ready while the coroutine
    // still sleeps.
    background.waitForAll();
    EXPECT_FALSE(resumed) << "a result comes back by the event loop, never at once";
    // One turn: what was posted before it began. A resumption queued for a further turn would
    // wait behind whatever that turn brings first.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(resumed);
}
