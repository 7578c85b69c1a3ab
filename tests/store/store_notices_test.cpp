/*
 * Checks the notices a store hands to the panel, from accounts that need a new sign-in, from
 * changes noticed in events and from a trip ahead, and what hides them again: dismissals, hidden
 * calendars and age. Settings, accounts and the change file are put in place before make(), so
 * that the store finds them when it starts. Tests about trips and events also need pass(), which
 * brings in the events from the fake sources.
 */
#include "store_fixture.h"

#include "base/private_files.h"
#include "store/store.h"

#include <QJsonDocument>

namespace {

using NoticeKind = PanelNotice::Kind;

} // namespace

class NoticesTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Trips are judged against this zone, so the stay in Tokyo counts as one; with the home in
        // Asia/Tokyo the same events make none.
        defaults.setValue(QStringLiteral("homeZone"), QStringLiteral("Europe/Berlin"));
    }

    // Open changes as the change file holds them when the store starts.
    void keepChanges(const QList<Change>& changes)
    {
        Store::Watch watch{{}, changes, std::nullopt};
        PrivateFiles::write(Store::watchPath(), QJsonDocument(watch.toJson()).toJson());
    }

    // The changes share one title, so tests tell them apart by event ID, kind and the time they
    // were noticed.
    static Change change(Change::Kind kind, const QString& eventID, Date start, Date noticed,
                         const QString& calendarID = "a:work")
    {
        return {kind, "Budget review", calendarID, eventID, start, start - 3600, 1, noticed};
    }

    // A hotel in Tokyo from the given day (March 2026) for three nights, and a meeting with
    // guests at midnight Tokyo time on its second night.
    void tokyoTrip(int day, bool withNight = true)
    {
        // Three days less four hours run from 15:00 to 11:00: a hotel from March 12 ends on March
        // 15 at 11:00.
        CalEvent hotel = event("a:hotel", "Hotel Granvia", at(day, 15), 3 * 86400 - 4 * 3600, "a:travel");
        hotel.edit().location = "Tokyo";
        sources.systemEvents.append(hotel);
        if (!withNight)
            return;
        // Tokyo is eight hours ahead of Berlin in mid-March, so 16:00 in Berlin is 00:00 of the
        // next day there.
        CalEvent night = event("a:night", "Team sync", at(day + 1, 16));
        night.edit().people = {{QString("Ann"), QString("ann@example.com"), false, QString("accepted")},
                               {QString("Bo"), QString("bo@example.com"), false, QString("accepted")}};
        sources.systemEvents.append(night);
    }
};

TEST_F(NoticesTest, NothingToSay)
{
    make();
    pass();
    EXPECT_TRUE(store->notices().isEmpty());
    EXPECT_TRUE(store->openChanges().isEmpty());
    EXPECT_FALSE(store->away());
}

TEST_F(NoticesTest, AccountsToSignInAgainComeFirstByAddress)
{
    sources.addAccount(QString("bo@example.com"));
    sources.addAccount(QString("ann@example.com"));
    // Bo stands before Ann both here and among the accounts, so only sorting by address puts Ann
    // first. The third address belongs to no account and gets no notice: two sign-ins and one
    // change make three.
    defaults.setStringList("googleNeedsSignIn", {"bo@example.com", "gone@example.com", "ann@example.com"});
    keepChanges({change(Change::Kind::moved, "a:1", at(11, 10), at(10, 9))});
    Store& s = make();
    const QList<PanelNotice> notices = s.notices();
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(notices[0], (PanelNotice{"signin-ann@example.com", NoticeKind::account, "Google",
                                       "Sign in again to keep ann@example.com up to date", "Sign in", std::nullopt}));
    EXPECT_EQ(notices[1].id, "signin-bo@example.com");
    EXPECT_EQ(notices[2].kind, NoticeKind::moved);

    s.markDismissed("signin-ann@example.com");
    EXPECT_TRUE(s.isDismissed("signin-ann@example.com"));
    EXPECT_FALSE(s.isDismissed("signin-bo@example.com"));
    EXPECT_EQ(s.notices()[0].id, "signin-bo@example.com");
}

TEST_F(NoticesTest, OpenChangesAndTheirNotices)
{
    const Date now = clock;
    const Change early = change(Change::Kind::moved, "a:1", at(11, 15), now - 300);
    const Change cancelled = change(Change::Kind::cancelled, "a:2", at(12, 9), now - 200);
    const Change late = change(Change::Kind::moved, "a:3", at(13, 10), now - 100);
    // Each entry fails one condition for being open and meets the others, so a condition that
    // stopped working would let exactly its own entry through.
    const QList<Change> closed{
        change(Change::Kind::moved, "a:4", now - 60, now - 100),          // moved into the past
        change(Change::Kind::cancelled, "a:5", now, now - 100),            // was to start now
        change(Change::Kind::moved, "a:6", at(11, 9), now - 172800),       // noticed 48 hours ago
        change(Change::Kind::moved, "a:7", at(11, 9), now - 100, "a:hid"), // in a hidden calendar
        change(Change::Kind::moved, "a:8", at(11, 9), now - 100),          // dismissed
    };
    keepChanges(QList<Change>{early, cancelled, late} + closed);
    defaults.setStringList("hiddenCalendars", {"a:hid"});
    Store& s = make();
    // The index picks the "a:8" entry, the one meant to be closed by its dismissal alone; an entry
    // added ahead of it would shift it.
    s.markDismissed(closed[4].id());

    // The newest noticed comes first: 100, 200, then 300 seconds ago, whatever order the change
    // file holds.
    EXPECT_EQ(s.openChanges(), (QList<Change>{late, cancelled, early}));
    const QList<PanelNotice> notices = s.notices();
    // Three changes are open, yet two become notices; the one noticed earliest is left out.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0], (PanelNotice{late.id(), NoticeKind::moved, "Moved", "Budget review", "Show",
                                       "now " + late.when(now)}));
    // A cancelled meeting offers no button, and its time stands without the "now" that marks a
    // moved one's new time.
    EXPECT_EQ(notices[1], (PanelNotice{cancelled.id(), NoticeKind::cancelled, "Cancelled", "Budget review",
                                       std::nullopt, cancelled.when(now)}));
}

TEST_F(NoticesTest, TripLabels)
{
    const Date now = clock; // Tuesday, March 10
    struct Case {
        int from;
        int to;
        QString label;
    };
    // A trip that has begun or begins today reads "Away until". From two to six days ahead the
    // weekday is enough: the 16th is the coming Monday. The 17th is seven days off and a Tuesday
    // like today, so it gets its date.
    const QList<Case> cases{
        {9, 14, "Away until March 14"},
        {10, 14, "Away until March 14"},
        {11, 14, "Trip tomorrow"},
        {13, 16, "Trip on Friday"},
        {16, 20, "Trip on Monday"},
        {17, 20, "Trip on Mar 17"},
    };
    for (const Case& c : cases) {
        Away trip;
        trip.from = at(c.from, 0);
        trip.to = at(c.to, 0);
        EXPECT_EQ(Store::tripLabel(trip, now), c.label) << c.from;
    }
}

TEST_F(NoticesTest, ATripIsAnnouncedFromAWeekBefore)
{
    struct Case {
        int day;
        bool night;
        bool announced;
    };
    // The 18th is eight days off and too early, the 17th is exactly seven and is announced.
    // Without the night meeting the same hotel gives no notice.
    for (const Case& c : QList<Case>{{18, true, false}, {17, true, true}, {17, false, false}}) {
        SCOPED_TRACE(c.day);
        // The sources outlive the store of each case, so the events of the case before have to go
        // first.
        sources.systemEvents.clear();
        tokyoTrip(c.day, c.night);
        // Each case starts afresh: the watch of the case before would see its meeting move.
        QFile::remove(Store::watchPath());
        make();
        pass();
        const QList<PanelNotice> notices = store->notices();
        ASSERT_EQ(notices.size(), c.announced ? 1 : 0);
        if (c.announced) {
            // The id is made of the place and the first day, so a trip elsewhere or on another day
            // has an id of its own.
            EXPECT_EQ(notices[0], (PanelNotice{"trip:Tokyo-2026-3-17", NoticeKind::trip, "Trip on Mar 17",
                                               "Tokyo: " + store->away()->summary(), "Review", std::nullopt}));
        }
    }
}

TEST_F(NoticesTest, TheTripFollowsDismissalsAndChangesOfItsEvents)
{
    tokyoTrip(12);
    Store& s = make();
    pass();
    const std::optional<Away> trip = s.away();
    ASSERT_TRUE(trip);
    EXPECT_EQ(s.notices().size(), 1);
    // Dismissed under the id of its end alone, it is hidden all the same.
    s.markDismissed(trip->ids().value(1));
    EXPECT_TRUE(s.notices().isEmpty());

    // A home in Tokyo's zone makes Tokyo no trip at all.
    defaults.setValue(QStringLiteral("homeZone"), QStringLiteral("Asia/Tokyo"));
    // No pass has run since the setting changed, so the trip must be judged by the home zone of
    // the moment and not by one remembered from the last read.
    EXPECT_FALSE(s.away());
    defaults.setValue(QStringLiteral("homeZone"), QStringLiteral("Europe/Berlin"));
    ASSERT_TRUE(s.away());

    // The worked-out trip goes with the calendar that held the hotel.
    s.hideCalendar("a:travel");
    EXPECT_FALSE(s.away());
}

TEST_F(NoticesTest, DismissalsArePrunedOnlyPast300)
{
    Store& s = make();
    QHash<QString, Date> old;
    // 2,592,000 seconds are 30 days, so all 299 entries are old enough to go, the youngest by
    // exactly that age.
    for (int i = 0; i < 299; ++i)
        old.insert(QString::number(i), clock - 2'592'000 - i);
    s.setDismissedAt(old);
    s.markDismissed("300th");
    // The new one makes 300, which is still allowed, so even the old entries stay.
    EXPECT_EQ(s.dismissedAt().size(), 300);
    s.markDismissed("301st");
    // At 301 the pruning sets in and takes the 299 old entries; the two dismissed just now remain.
    EXPECT_EQ(s.dismissedAt().keys().size(), 2);
    EXPECT_TRUE(s.isDismissed("300th"));
    EXPECT_TRUE(s.isDismissed("301st"));
}

TEST_F(NoticesTest, VisibleEverywhereListsAnEventOnceWhereTheWindowHasIt)
{
    const CalEvent inside = event("a:1", "Inside", at(12, 9));
    sources.systemEvents = {inside};
    Store& s = make();
    pass();
    const Date week = calendar.date(2026, 4, 6);
    // The second read returns the window's event again beside the new one, so both the window and
    // the week may hold "a:1"; it must still be listed once.
    sources.systemEvents = {event("a:later", "Later", calendar.date(2026, 4, 7, 9)), inside};
    QCoro::waitFor(s.readWeek(week));
    EXPECT_EQ(ids(s.visibleEverywhere()), (QStringList{"a:1", "a:later"}));
}
