/*
 * Checks how the store notices that meetings were moved or cancelled between passes. The fixture's
 * first pass records one system meeting and one Google meeting in an index; each test then alters
 * the sources, runs another pass and looks at the changes reported. System meetings that vanish
 * are judged by whether their uid still exists, Google ones by asking the account for their start.
 * Later passes can also withdraw a report.
 */
#include "store_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace {

class StoreWatchTest : public StoreFixture {
protected:
    // Shared with the fake sources, so a test can change the account's calendars and answers after
    // the store is made.
    std::shared_ptr<FakeSources::AccountState> google;
    CalEvent review = meeting(event("a:r", "Review", at(11, 10)), "review-uid");
    CalEvent sync = meeting(googleEvent("g:s", "Sync", at(12, 15), "team", "me@example.com"), "sync-uid");

    // Takes the event by value and clears its attendees, leaving one other person and a uid; the
    // event passed in stays as it was.
    static CalEvent meeting(CalEvent e, const QString& uid)
    {
        CalEvent::Person boss;
        boss.email = "boss@example.com";
        e.edit().people.clear();
        return EventBuilder(std::move(e)).with(boss).uid(uid);
    }

    void SetUp() override
    {
        StoreFixture::SetUp();
        sources.systemCalendars = {{"work", "Work", "Local"}};
        sources.systemEvents = {review};
        // One test runs SetUp again for each case. Without clearing, a second account with the
        // same address would be added behind the first, and the store would go on asking the first
        // while the test set answers on the second.
        sources.systemUids.clear();
        sources.accounts.clear();
        google = sources.addAccount("me@example.com");
        google->calendars = {{"team", "Team"}};
        google->events["team"] = {sync};
        make();
        pass(); // the first look builds the index
    }

    QStringList changeIds() const
    {
        QStringList list;
        for (const Change& c : store->changes())
            list.append(c.id());
        return list;
    }
};

} // namespace

TEST_F(StoreWatchTest, TheFirstLookReportsNothingAndSavesTheIndex)
{
    EXPECT_TRUE(store->changes().isEmpty());
    // The file is parsed anew from disk, so this checks what was saved and not what the store
    // holds in memory.
    const auto watch = Store::Watch::fromJson(QJsonDocument::fromJson([] {
        QFile file(Store::watchPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }()).object());
    ASSERT_TRUE(watch);
    EXPECT_EQ(QSet<QString>(watch->seen.keyBegin(), watch->seen.keyEnd()), (QSet<QString>{"a:r", "g:s"}));
    // The index also stores how far the window reached.
    EXPECT_EQ(watch->end, store->windowEnd());
    EXPECT_FALSE(logLines().join('\n').contains("changes:"));
}

TEST_F(StoreWatchTest, AMoveIsReportedLoggedAndKeptAcrossARestart)
{
    CalEvent moved = review;
    moved.edit().start = at(11, 11);
    moved.edit().end = moved->start + 1800;
    sources.systemEvents = {moved};
    pass();
    ASSERT_EQ(store->changes().size(), 1);
    const Change change = store->changes()[0];
    EXPECT_EQ(change.kind, Change::Kind::moved);
    EXPECT_EQ(change.start, at(11, 11));
    EXPECT_EQ(change.oldStart, at(11, 10));
    // The test does not advance the clock, so the time noticed is exactly the present one.
    EXPECT_EQ(change.noticed, clock);
    EXPECT_TRUE(logLines().contains("changes: 1 moved, 0 cancelled"));

    // No pass follows, so the change can only have come from the saved file.
    make();
    EXPECT_EQ(store->changes(), QList<Change>{change});
}

TEST_F(StoreWatchTest, AVanishedSystemMeetingIsCancelledOnlyWhenItsUidIsGone)
{
    sources.systemEvents.clear();
    // The event is gone from the list but its uid still exists, so it is not taken for cancelled.
    sources.systemUids = {"review-uid"};
    pass();
    EXPECT_TRUE(store->changes().isEmpty());

    // The index forgot it; bring it back, then let it vanish for good.
    sources.systemEvents = {review};
    pass();
    sources.systemEvents.clear();
    sources.systemUids.clear();
    pass();
    ASSERT_EQ(store->changes().size(), 1);
    EXPECT_EQ(store->changes()[0].kind, Change::Kind::cancelled);
    // A cancelled meeting has no new time, so both starts hold the old one.
    EXPECT_EQ(store->changes()[0].start, review->start);
    EXPECT_EQ(store->changes()[0].oldStart, review->start);

    // It stands again at the old minute, under another title case, in another calendar.
    CalEvent again = event("a:other", "REVIEW", review->start + 20, 600, "a:home");
    sources.systemEvents = {again};
    pass();
    EXPECT_TRUE(store->changes().isEmpty());
}

TEST_F(StoreWatchTest, OwnEditsAreNotReportedForTenMinutes)
{
    // Marks the meeting as changed by the user here, so the move in the next pass is taken as
    // known.
    store->own(review);
    CalEvent moved = review;
    moved.edit().start = at(11, 12);
    sources.systemEvents = {moved};
    pass();
    EXPECT_TRUE(store->changes().isEmpty());

    // Exactly 600 s later the mark no longer holds, and the next move is reported.
    clock = clock + 600;
    moved.edit().start = at(11, 13);
    sources.systemEvents = {moved};
    pass();
    EXPECT_EQ(store->changes().size(), 1);
}

TEST_F(StoreWatchTest, GoogleAnswersDecideWhatAVanishedMeetingBecame)
{
    struct Case {
        const char* name;
        // Two layers of optional: none on the outside means no account to ask, while an answer
        // holding no date means the meeting was cancelled.
        std::optional<StoreSources::Answer<std::optional<Date>>> answer; // none: signed out
        std::optional<Change::Kind> reported;
    };
    // A start less than 60 s away from the old one is no move: 59 s is silent, 60 s is reported,
    // earlier as well as later. Without a usable start or a successful request nothing is
    // reported, since neither shows what happened.
    const Case cases[] = {
        {"moved 59 s", std::optional(sync->start + 59), std::nullopt},
        {"moved 60 s earlier", std::optional(sync->start - 60), Change::Kind::moved},
        {"cancelled", std::optional<Date>(), Change::Kind::cancelled},
        {"no start time", std::optional(Date::distantPast()), std::nullopt},
        {"request failed", StoreSources::Failure{"http 500", false}, std::nullopt},
        {"signed out", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case needs a new index that still knows the meeting; the pass before has already
        // dealt with its disappearance.
        SetUp();
        google->events["team"].clear();
        if (c.answer)
            google->starts.insert("g:s", *c.answer);
        else
            google->email = "someone-else@example.com";
        pass();
        ASSERT_EQ(store->changes().size(), c.reported ? 1 : 0) << c.name;
        if (c.reported) {
            EXPECT_EQ(store->changes()[0].kind, *c.reported) << c.name;
        }
        // Signed out means that no request is made at all, not that one is made and fails.
        EXPECT_EQ(google->startRequests, c.answer ? 1 : 0) << c.name;
    }
}

TEST_F(StoreWatchTest, StoredMovesStayWhereTheCalendarsCannotContradictThem)
{
    CalEvent moved = sync;
    moved.edit().start = at(12, 16);
    google->events["team"] = {moved};
    pass();
    ASSERT_EQ(store->changes().size(), 1);

    // The calendar fails: the move is not withdrawn although nothing stands there.
    google->eventFailures["team"] = {"http 500", false};
    google->events["team"].clear();
    pass();
    EXPECT_EQ(store->changes().size(), 1);

    // Read again and empty: withdrawn.
    google->eventFailures.clear();
    // The lookup fails, so no new change is reported for the vanished meeting, and the empty list
    // below shows that the old move was withdrawn.
    google->starts.insert("g:s", StoreSources::Failure{"http 500", false});
    pass();
    EXPECT_TRUE(store->changes().isEmpty());
}
