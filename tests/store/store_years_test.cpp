#include "store_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class StoreYearsTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        sources.systemCalendars = {{"work", "Work", "Local"}, {"kids", "Kids", "Local"}};
        defaults.setValue("calendarShapesChosen", QJsonObject{{"a:work", 1}});
        make();
    }

    Date on(int year, int month, int day, int hour = 0) const { return calendar.date(year, month, day, hour); }

    QStringList news(int year, Date day) const
    {
        QStringList titles;
        for (const Almanac::Item& item : store->almanacs().find(year)->day(day).news)
            titles.append(item.title);
        return titles;
    }

    void hold(std::initializer_list<int> years)
    {
        for (const int year : years)
            QCoro::waitFor(store->readYear(year));
    }

    QTimer* yearReload() const { return store->findChild<QTimer*>("yearReload"); }
};

} // namespace

TEST_F(StoreYearsTest, AYearReadFillsItsAlmanacWithTheVisibleEventsAroundTheYear)
{
    CalEvent declined = event("a:3", "Board", on(2027, 3, 5, 11));
    declined.edit().myResponse = "declined";
    sources.systemEvents = {
        event("a:1", "Dentist", on(2027, 3, 5, 9)),
        event("a:2", "Dentist", on(2027, 3, 5, 9)), // the same meeting twice
        declined,
        event("a:4", "Recital", on(2027, 3, 5, 16), 1800, "a:kids"),
        event("a:5", "Answered no", on(2027, 3, 5, 12)),
        event("a:6", "Early", on(2026, 11, 28, 10)),   // in the 35 days before the year
        event("a:7", "Too late", on(2028, 1, 9, 10)), // after 8 January
    };
    store->setHidden({"a:kids"});
    store->setAnswered({{"a:5", "declined"}});
    QSignalSpy spy(store.get(), &Store::almanacsChanged);

    QCoro::waitFor(store->readYear(2027));
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(store->almanacs().keys(), QList<int>{2027});
    EXPECT_TRUE(store->readingYears().isEmpty());
    // An answer given here is not an answer the sources hold: it still counts.
    EXPECT_EQ(news(2027, on(2027, 3, 5)), QStringList({"Dentist", "Answered no"}));
    EXPECT_EQ(store->almanacs().find(2027)->day(on(2027, 3, 5)).news[0].ink, CalendarShape::square);
    EXPECT_EQ(news(2027, on(2026, 11, 28)), QStringList{"Early"});
    EXPECT_TRUE(store->almanacs().find(2027)->day(on(2028, 1, 9)).news.isEmpty());
}

TEST_F(StoreYearsTest, AYearIsReadOnceAtATime)
{
    sources.addAccount("me@example.com");
    int reentered = 0;
    sources.onList = [&] {
        // A second request while the first waits for Google returns at once and reads nothing.
        auto again = store->readYear(2027);
        reentered += again.isReady() ? 1 : 0;
        EXPECT_TRUE(store->readingYears().contains(2027));
    };
    QCoro::waitFor(store->readYear(2027));
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(sources.systemReads, 1);

    sources.onList = nullptr;
    QCoro::waitFor(store->loadYear(2027));
    EXPECT_EQ(sources.systemReads, 1);
    QCoro::waitFor(store->readYear(2027));
    EXPECT_EQ(sources.systemReads, 2);
}

TEST_F(StoreYearsTest, AtMostThreeYearsAreHeldAndTheFarthestGoes)
{
    hold({2025, 2026, 2027});
    QCoro::waitFor(store->readYear(2029));
    EXPECT_EQ(store->almanacs().keys(), QList<int>({2026, 2027, 2029}));
    QCoro::waitFor(store->readYear(2026));
    EXPECT_EQ(store->almanacs().keys(), QList<int>({2026, 2027, 2029}));

    // Of two years as far away, the earlier goes.
    store->setAlmanacs({});
    hold({2023, 2024, 2027});
    QCoro::waitFor(store->readYear(2025));
    EXPECT_EQ(store->almanacs().keys(), QList<int>({2024, 2025, 2027}));
}

TEST_F(StoreYearsTest, ACancelledReadLeavesTheAlmanacsAndCanBeAskedAgain)
{
    hold({2026});
    sources.addAccount("me@example.com");
    auto cancelled = std::make_shared<bool>(false);
    sources.onList = [&] { *cancelled = true; };
    QSignalSpy spy(store.get(), &Store::almanacsChanged);
    QCoro::waitFor(store->readYear(2027, cancelled));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(store->almanacs().keys(), QList<int>{2026});
    EXPECT_TRUE(store->readingYears().isEmpty());

    sources.onList = nullptr;
    QCoro::waitFor(store->loadYear(2027));
    EXPECT_EQ(store->almanacs().keys(), QList<int>({2026, 2027}));
}

TEST_F(StoreYearsTest, PassesThatChangeTheEventsReloadTheHeldYearsOnceAfterTheLast)
{
    pass();
    store->scheduleYearReload(); // nothing held yet: nothing armed
    EXPECT_FALSE(yearReload()->isActive());

    hold({2027});
    pass(); // nothing changed
    EXPECT_FALSE(yearReload()->isActive());

    QSignalSpy spy(store.get(), &Store::almanacsChanged);
    for (int i = 0; i < 3; ++i) {
        sources.systemEvents.append(event(QString("a:%1").arg(i), "Planning", at(11 + i, 10)));
        pass();
        ASSERT_TRUE(yearReload()->isActive());
        EXPECT_GT(yearReload()->remainingTime(), 19'000);
        QTest::qWait(30);
    }
    // Fire the pending reload now rather than 20 s from now.
    yearReload()->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(yearReload()->isActive());

    // Hiding a calendar arms it too; a change of the routine choices reads every held year at once.
    store->setHidden({"a:kids"});
    EXPECT_TRUE(yearReload()->isActive());
    hold({2028});
    spy.clear();
    store->setRoutineChoices({{"planning", false}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 2000));
}

TEST_F(StoreYearsTest, DaysInsideTheWindowComeFromTheStoredEvents)
{
    defaults.setValue("weekStart", "monday");
    sources.systemEvents = {event("a:2", "Review", at(11, 10)), event("a:1", "Standup", at(11, 10)),
                            event("a:3", "Later", at(4, 10)), event("a:4", "Gone", at(12, 8))};
    pass();
    store->setAnswered({{"a:4", "declined"}});
    const auto days = store->days(at(10, 0), 7);
    ASSERT_TRUE(days);
    // The stored (merge) order: start, end, id.
    EXPECT_EQ(ids(*days), QStringList({"a:1", "a:2"}));
    EXPECT_TRUE(store->weekCache().isEmpty());

    // Days inside the window whose first week begins before it (the window opens on Monday
    // 2 March) need no read.
    defaults.setValue("weekStart", "sunday");
    const int reads = sources.systemReads;
    QCoro::waitFor(store->loadDays(at(3, 0), 21));
    EXPECT_EQ(sources.systemReads, reads);
    EXPECT_TRUE(store->weekCache().isEmpty());
    EXPECT_EQ(ids(*store->days(at(3, 0), 21)), QStringList({"a:3", "a:1", "a:2"}));
}

TEST_F(StoreYearsTest, DaysOutsideTheWindowWaitForTheirWeeks)
{
    defaults.setValue("weekStart", "monday");
    // The window ends at midnight on 1 April; that week begins on Monday 30 March.
    sources.systemEvents = {event("a:night", "Night shift", at(29, 22), 4 * 3600),
                            event("a:b", "Demo", calendar.date(2026, 4, 2, 10)),
                            event("a:a", "Demo prep", calendar.date(2026, 4, 2, 10))};
    pass();
    EXPECT_FALSE(store->days(at(28, 0), 7));

    const int before = sources.systemReads;
    QCoro::waitFor(store->loadDays(at(28, 0), 7));
    EXPECT_EQ(sources.systemReads, before + 1);
    EXPECT_EQ(store->weekCache().keys(), QList<Date>{at(30, 0)});
    const auto days = store->days(at(28, 0), 7);
    ASSERT_TRUE(days);
    // The night shift is held in both weeks and comes once; equal starts go by id.
    EXPECT_EQ(ids(*days), QStringList({"a:night", "a:a", "a:b"}));

    // Of three weeks outside the window, the one held is not read again.
    const Date may4 = calendar.date(2026, 5, 4);
    QCoro::waitFor(store->readWeek(calendar.date(2026, 5, 11)));
    const int held = sources.systemReads;
    QCoro::waitFor(store->loadDays(may4, 21));
    EXPECT_EQ(sources.systemReads, held + 2);
    QCoro::waitFor(store->loadDays(may4, 21));
    EXPECT_EQ(sources.systemReads, held + 2);
}

TEST_F(StoreYearsTest, DaysAskedAgainShareOneListUntilWhatTheyShowChanges)
{
    defaults.setValue("weekStart", "monday");
    // The window ends at midnight on 1 April; that week begins on Monday 30 March.
    sources.systemEvents = {event("a:1", "Standup", at(11, 10)), event("a:2", "Review", at(12, 10)),
                            event("a:3", "Demo", calendar.date(2026, 4, 2, 10))};
    pass();
    const auto shareOneList = [this](Date from, int count) {
        const auto first = store->days(from, count);
        const auto again = store->days(from, count);
        return first && again && first->constData() == again->constData();
    };
    EXPECT_TRUE(shareOneList(at(10, 0), 7));

    // Days outside the window: none until their week is read, then its events.
    EXPECT_FALSE(store->days(at(30, 0), 7));
    QCoro::waitFor(store->loadDays(at(30, 0), 7));
    EXPECT_EQ(ids(*store->days(at(30, 0), 7)), QStringList({"a:3"}));
    EXPECT_TRUE(shareOneList(at(30, 0), 7));

    // Each change of what the days show is answered anew.
    const QList<std::tuple<QString, std::function<void()>, QStringList, QStringList>> changes{
        {"events", [this] {
             sources.systemEvents.append(event("a:4", "Lunch", at(11, 12)));
             pass();
         }, {"a:1", "a:4", "a:2"}, {"a:3"}},
        {"answered", [this] { store->setAnswered({{"a:2", "declined"}}); }, {"a:1", "a:4"}, {"a:3"}},
        {"week read", [this] {
             sources.systemEvents.append(event("a:5", "Demo review", calendar.date(2026, 4, 3, 10)));
             QCoro::waitFor(store->readWeek(at(30, 0)));
         }, {"a:1", "a:4"}, {"a:3", "a:5"}},
        {"hidden", [this] { store->setHidden({"a:work"}); }, {}, {}},
    };
    for (const auto& [name, change, inWindow, outside] : changes) {
        // Kept from the step before, so a change that left them would show.
        EXPECT_TRUE(shareOneList(at(10, 0), 7) && shareOneList(at(30, 0), 7)) << name.toStdString();
        change();
        EXPECT_EQ(ids(*store->days(at(10, 0), 7)), inWindow) << name.toStdString();
        EXPECT_EQ(ids(*store->days(at(30, 0), 7)), outside) << name.toStdString();
    }
}

TEST_F(StoreYearsTest, HeldWeeksShowOnlyWhatTheUserSees)
{
    const Date may4 = calendar.date(2026, 5, 4);
    CalEvent declined = event("a:3", "Board", may4 + 3600 * 11);
    declined.edit().myResponse = "declined";
    sources.systemEvents = {event("a:1", "Planning", may4 + 3600 * 9), event("a:2", "Sync", may4 + 3600 * 10),
                            declined, event("a:4", "Recital", may4 + 3600 * 16, 1800, "a:kids")};
    QCoro::waitFor(store->readWeek(may4));
    store->setHidden({"a:kids"});
    store->setAnswered({{"a:2", "declined"}});
    EXPECT_EQ(ids(store->heldWeeks()), QStringList{"a:1"});
}
