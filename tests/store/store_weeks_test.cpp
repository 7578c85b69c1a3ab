/*
 * Drives the store's cache of single weeks with one system event and one Google event in the week
 * of 4 May 2026. The tests wait for the readWeek coroutine, then compare the ids that week() or
 * weekCache() hold. Failures, cancellation and overlap come from changing the fake sources between
 * reads, or from the onList hook while a read is under way.
 */
#include "store_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class StoreWeeksTest : public StoreFixture {
protected:
    std::shared_ptr<FakeSources::AccountState> google;
    Date week; // a Monday well after the refresh window

    void SetUp() override
    {
        StoreFixture::SetUp();
        week = calendar.date(2026, 5, 4);
        sources.systemCalendars = {{"work", "Work", "Local"}};
        sources.systemEvents = {event("a:w1", "Planning", week + 3600 * 9)};
        google = sources.addAccount("me@example.com");
        google->calendars = {{"team", "Team"}};
        google->events["team"] = {googleEvent("g:w2", "Retro", week + 86'400 + 3600 * 10, "team", "me@example.com")};
        make();
    }
};

} // namespace

TEST_F(StoreWeeksTest, AReadWeekIsHeldMergedAndKeepsWhatFailedCalendarsShowed)
{
    EXPECT_FALSE(store->week(week));
    QCoro::waitFor(store->readWeek(week));
    ASSERT_TRUE(store->week(week));
    EXPECT_EQ(ids(*store->week(week)), QStringList({"a:w1", "g:w2"}));

    google->eventFailures["team"] = {"http 500", false};
    // With the list emptied as well, g:w2 in the next result can only come from the week already
    // held.
    google->events["team"].clear();
    QCoro::waitFor(store->readWeek(week));
    EXPECT_EQ(ids(store->weekCache().value(week)), QStringList({"a:w1", "g:w2"}));

    // A first read of another week with the same failure simply lacks them.
    const Date next = calendar.addingDays(week, 7);
    QCoro::waitFor(store->readWeek(next));
    EXPECT_TRUE(store->weekCache().value(next).isEmpty());
}

TEST_F(StoreWeeksTest, ACancelledOrOvertakenReadStoresNothing)
{
    auto cancelled = std::make_shared<bool>(false);
    // The flag is still false when readWeek starts and turns true from inside the listing, so the
    // read has to look at it again before it stores anything.
    sources.onList = [&] { *cancelled = true; };
    QSignalSpy spy(store.get(), &Store::weekCacheChanged);
    QCoro::waitFor(store->readWeek(week, cancelled));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(store->week(week));

    // A second read starts (and finishes) while the first waits for Google: the first, older
    // read must not overwrite the newer week.
    int lists = 0;
    sources.onList = [&] {
        // The inner read lists too and enters this hook again; only the first entry may start a
        // read, or the two would call each other without end.
        if (++lists != 1)
            return;
        sources.systemEvents = {event("a:new", "Planning v2", week + 3600 * 11)};
        QCoro::waitFor(store->readWeek(week));
    };
    QCoro::waitFor(store->readWeek(week));
    EXPECT_EQ(ids(store->weekCache().value(week)), QStringList({"a:new", "g:w2"}));
}

TEST_F(StoreWeeksTest, APassThatChangesTheEventsReadsTheHeldWeeksAgain)
{
    QCoro::waitFor(store->readWeek(week));
    store->reloadHeldWeeks(); // runs beside nothing; harmless
    sources.systemEvents.append(event("a:w3", "Offsite", week + 3600 * 14));
    // The held week lies past the window a pass reads, which ends on 1 April, so a:w3 alone would
    // not count as a change. This event on 10 March does, and so sets off the rereading.
    sources.systemEvents.append(event("a:today", "Standup", at(10, 11)));
    pass();
    // The reread finishes after pass() has returned, hence the polling; the three are a:w1, g:w2
    // and a:w3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->weekCache().value(week).size() == 3; }, 2000));
}
