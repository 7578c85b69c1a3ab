/*
 * Checks when a Store runs a refresh pass: on request, from a read begun ahead, after change
 * notices, on a new day and after a wake. Tests set `clock` and trigger events through `sources`,
 * then compare passesStarted() and passesDone(), which differ while a pass is running. The waits
 * keep the event loop turning, and without that the Store's timers and coroutines would not
 * advance.
 */
#include "store_fixture.h"

#include <QSignalSpy>
#include <QTest>



namespace {

// Adds one account to the plain fixture, so passes have more to read than the calendar folder
// unless a test clears `accounts`.
class StoreCycleTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        sources.addAccount("me@example.com");
    }
};

} // namespace

TEST_F(StoreCycleTest, RequestsDuringAPassShareOneMorePass)
{
    Store& s = make();
    // The tasks are kept so that each request can be awaited after the first refresh has returned.
    std::vector<QCoro::Task<>> waiting;
    std::vector<int> ticketsSeen;
    int listed = 0;
    // Two requests arrive during pass 1 and one during pass 2.
    sources.onList = [&] {
        ++listed;
        // The third listing asks for nothing; if each listing made a request, every pass would
        // cause another and the first wait would not end.
        const int requests = listed == 1 ? 2 : listed == 2 ? 1 : 0;
        for (int i = 0; i < requests; ++i)
            waiting.push_back(s.refresh());
        ticketsSeen.push_back(s.passesStarted());
    };
    QCoro::waitFor(s.refresh());
    // The two requests made in pass 1 share pass 2, and the one made in pass 2 gets pass 3. The
    // first caller's wait covers all three.
    EXPECT_EQ(s.passesDone(), 3);
    EXPECT_EQ(ticketsSeen, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(s.refreshing());
    for (auto& task : waiting) {
        QCoro::waitFor(std::move(task));
        EXPECT_EQ(s.passesDone(), 3);
    }

    // Alone, a request runs its own pass.
    sources.onList = nullptr;
    QCoro::waitFor(s.refresh());
    EXPECT_EQ(s.passesDone(), 4);
}

TEST_F(StoreCycleTest, AReadBegunAheadServesOnlyTheFirstPassOfItsWindowWhileNothingChanged)
{
    struct Case {
        const char* name;
        std::function<void()> beforeFirstPass;
        // 1 means the first pass used the read begun ahead; 2 means that read was outdated and the
        // pass read again.
        int firstPassReads;
    };
    const Case cases[] = {
        {"nothing happens", [] {}, 1},
        {"the folder changes", [this] { sources.announceChange(); }, 2},
        {"the day turns", [this] { clock = at(11, 0, 1); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock = at(10, 23, 59);
        // Zeroed before make(), so that the read begun ahead is counted as well.
        sources.systemReads = 0;
        sources.systemEvents = {event("s:1", "Standup", at(10, 9))};
        Store& s = make(Store::FirstRead::ahead);
        c.beforeFirstPass();
        pass();
        EXPECT_EQ(sources.systemReads, c.firstPassReads);
        EXPECT_EQ(s.events().size(), 1);
        pass();
        // The read ahead is spent by now, so a second pass adds one of its own: 1 becomes 2, and 2
        // becomes 3.
        EXPECT_EQ(sources.systemReads, c.firstPassReads + 1);
    }
}

TEST_F(StoreCycleTest, TheFirstPassWorkedOutAheadFollowsWhatChangedBeforeItsTurn)
{
    // One meeting in two calendars: the merge keeps the copy whose calendar is not hidden.
    struct Case {
        const char* name;
        QSet<QString> hiddenBeforeFirstPass;
        QString kept;
    };
    const Case cases[] = {
        {"nothing changes", {}, "s:home"},
        {"a calendar is hidden", {"a:home"}, "s:work"},
    };
    // The work ahead is for a start that reads the calendar folder alone.
    sources.accounts.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hidden list left over from an earlier case would change which copy the merge keeps.
        defaults.remove("hiddenCalendars");
        sources.systemEvents = {event("s:work", "Standup", at(10, 9)),
                                event("s:home", "Standup", at(10, 9), 1800, "a:home")};
        Store& s = make(Store::FirstRead::ahead);
        // Set after make() and before pass(), so the choice arrives when the work ahead has
        // already been asked for.
        s.setHidden(c.hiddenBeforeFirstPass);
        pass();
        EXPECT_EQ(ids(s.events()), QStringList{c.kept});
    }
}

TEST_F(StoreCycleTest, ChangeNotificationsAreDebounced)
{
    Store& s = make();
    s.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.passesDone() == 1; }, 2000));
    // The ten notices come 50 ms apart, each before the quiet time has run out. About 500 ms after
    // the last one there is still no second pass; it follows within the next second, and a further
    // 700 ms brings no third.
    for (int i = 0; i < 10; ++i) {
        sources.announceChange();
        QTest::qWait(50);
    }
    QTest::qWait(450);
    EXPECT_EQ(s.passesStarted(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.passesDone() == 2; }, 1000));
    QTest::qWait(700);
    EXPECT_EQ(s.passesStarted(), 2);
}

TEST_F(StoreCycleTest, TheTickLandsJustAfterTheNextWholeMinute)
{
    struct Case {
        Date now;
        Date fires;
    };
    // The tick aims 0.05 s past the minute. At 59.99 s that is 60.05 s; at 60.05 s, when a tick
    // has just fired, it is 120.05 s, so a tick never schedules its own moment again.
    const Date ten = calendar.date(2026, 3, 10, 10, 0);
    const Case cases[] = {
        {ten + 59.99, ten + 60.05},
        {ten + 60.05, ten + 120.05},
        {ten, ten + 60.05},
        // 02:00 to 03:00 does not exist on 29 March in Berlin.
        {calendar.date(2026, 3, 29, 1, 59, 30), calendar.date(2026, 3, 29, 3, 0) + 0.05},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Store::nextTick(c.now), c.fires) << c.now.toIsoString().toStdString();
}

TEST_F(StoreCycleTest, ANewDayEmptiesJoinedAndPutOffAndRefreshes)
{
    clock = at(10, 23, 59);
    Store& s = make();
    s.setJoined({"a:1"});
    s.setPutOff({"a:1#warn"});
    QSignalSpy nowSpy(&s, &Store::nowChanged);

    // 23:59:30 is still the same day, so the joined event stays and the short wait must not reveal
    // a pass.
    clock = at(10, 23, 59) + 30;
    s.advance();
    EXPECT_EQ(s.joined().size(), 1);
    QTest::qWait(50);
    EXPECT_EQ(s.passesStarted(), 0);

    clock = at(11, 0, 0) + 0.05;
    s.advance();
    EXPECT_TRUE(s.joined().isEmpty());
    EXPECT_TRUE(s.putOff().isEmpty());
    EXPECT_EQ(s.now(), clock);
    EXPECT_EQ(nowSpy.count(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.passesDone() == 1; }, 1000));
}

TEST_F(StoreCycleTest, AWakeMovesTheClockAtOnceAndRefreshes)
{
    clock = at(10, 23, 40);
    Store& s = make();
    s.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.passesDone() == 1; }, 2000));
    s.setJoined({"a:1"});

    // Asleep until 07:12 the next day: the wake's own refresh runs a pass at once, and the new
    // day's request, made while it runs, causes exactly one more.
    clock = at(11, 7, 12);
    sources.announceWake();
    EXPECT_EQ(s.now(), clock);
    EXPECT_TRUE(s.joined().isEmpty());
    EXPECT_TRUE(s.refreshing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.refreshing(); }, 2000));
    // One pass from start(), one from the wake and one for the new day.
    EXPECT_EQ(s.passesDone(), 3);
}

TEST_F(StoreCycleTest, TheWindowRunsFromMidnightToMidnight)
{
    // Berlin moves its clocks on 29 March: both bounds stay local midnights.
    clock = at(25, 15);
    Store& s = make();
    // On 25 March the window reaches 8 days back and 22 ahead. Its 30 days are an hour short
    // because 29 March has only 23 hours.
    EXPECT_EQ(s.windowStart(), calendar.date(2026, 3, 17));
    EXPECT_EQ(s.windowEnd(), calendar.date(2026, 4, 16));
    EXPECT_EQ(s.windowEnd() - s.windowStart(), 30 * 86'400.0 - 3600);
}
