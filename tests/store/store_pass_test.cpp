/*
 * Follows a store's read pass from the sources to what it publishes: fetch() gathers events and
 * calendars and records failures, the merge folds copies of one meeting into one, and refresh()
 * publishes, saves and logs the outcome. Tests change the fake sources between passes and look at
 * what the next pass makes of it. Signal counts, log lines, files and object addresses show when a
 * pass has to do its work anew and when it must leave the published events untouched. A store made
 * again within a test begins with what the one before it saved.
 */
#include "store_fixture.h"

#include "base/network_error.h"
#include "sources/google_errors.h"
#include "store/merge.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

class StorePassTest : public StoreFixture {
protected:
    // Shared with the sources, so events and failures a test sets here between passes are what the
    // next read meets.
    std::shared_ptr<FakeSources::AccountState> google;

    void SetUp() override
    {
        StoreFixture::SetUp();
        sources.systemCalendars = {{"work", "Work", "Local"}};
        sources.systemEvents = {event("a:1", "Review", at(10, 14))};
        google = sources.addAccount("me@example.com");
        // The order matters: "trips" stands in the middle, so a sign-in expiring there leaves
        // "other" unread. "other" has no events, which shows that an empty calendar still counts
        // as read.
        google->calendars = {{"team", "Team"}, {"trips", "Trips"}, {"other", "Other"}};
        google->events["team"] = {googleEvent("g:t1", "Standup", at(11, 9), "team", "me@example.com")};
        google->events["trips"] = {googleEvent("g:r1", "Flight", at(12, 7), "trips", "me@example.com")};
    }

    // Reads the member store, so after another make() it tells of the new store.
    QStringList calendarIDs() const
    {
        QStringList list;
        for (const CalInfo& c : store->calendars())
            list.append(c.id);
        return list;
    }
};

} // namespace

TEST_F(StorePassTest, FetchListsEverySourceInOrder)
{
    Store& s = make();

    // fetch() is called directly here, so the test sees the raw result of the read, before merging
    // and publishing.
    const Store::Fetched fetched = QCoro::waitFor(s.fetch(s.windowStart(), s.windowEnd()));
    EXPECT_EQ(ids(fetched.events), QStringList({"a:1", "g:t1", "g:r1"}));
    ASSERT_EQ(fetched.calendars.size(), 4);
    EXPECT_EQ(fetched.calendars[0].id, "a:work");
    EXPECT_EQ(fetched.calendars[0].account, "Local");
    EXPECT_EQ(fetched.calendars[1].id, "g:team");
    EXPECT_EQ(fetched.calendars[1].account, "me@example.com");
    // An empty calendar is listed as read. That is what tells "has no events" from "did not
    // answer", where the old events have to stay.
    EXPECT_EQ(fetched.readCalendars, (QSet<QString>{"a:work", "g:team", "g:trips", "g:other"}));
    EXPECT_TRUE(fetched.failedCalendars.isEmpty() && fetched.failedAccounts.isEmpty());
}

TEST_F(StorePassTest, FetchFailuresAreRecordedAndLogged)
{
    Store& s = make();
    // The false says that this is no expired sign-in: one calendar fails, and the account's other
    // calendars are still read.
    google->eventFailures["team"] = {"http 500", false};
    auto fetched = QCoro::waitFor(s.fetch(s.windowStart(), s.windowEnd()));
    EXPECT_EQ(fetched.failedCalendars, QSet<QString>{"g:team"});
    EXPECT_TRUE(fetched.failedAccounts.isEmpty());
    EXPECT_TRUE(fetched.readCalendars.contains("g:trips"));
    EXPECT_EQ(logLines(), QStringList{"google events: http 500"});

    // The sign-in expires on the second of three calendars: the third is neither listed nor read.
    google->eventFailures = {{"trips", {"sign-in expired", true}}};
    fetched = QCoro::waitFor(s.fetch(s.windowStart(), s.windowEnd()));
    EXPECT_EQ(ids(fetched.events), QStringList({"a:1", "g:t1"}));
    // The system calendar, "team" and "trips": the calendar at which the sign-in expired is
    // listed, the one after it is not.
    EXPECT_EQ(fetched.calendars.size(), 3);
    EXPECT_EQ(fetched.failedCalendars, QSet<QString>{"g:trips"});
    EXPECT_EQ(fetched.failedAccounts, QSet<QString>{"me@example.com"});
    EXPECT_EQ(fetched.expiredAccounts, QSet<QString>{"me@example.com"});
    // Still the one line from the first fetch: a sign-in that expires while events are read is not
    // logged, whereas one that expires at the calendar list is, as the next step shows.
    EXPECT_EQ(logLines().size(), 1);

    google->listFailure = StoreSources::Failure{"sign-in expired", true};
    fetched = QCoro::waitFor(s.fetch(s.windowStart(), s.windowEnd()));
    EXPECT_EQ(fetched.expiredAccounts, QSet<QString>{"me@example.com"});
    EXPECT_EQ(logLines().last(), "google calendar list: sign-in expired");

    // An account waiting for a new sign-in is not asked at all.
    google->listFailure.reset();
    s.setNeedsSignIn({"me@example.com"});
    // The count is taken beforehand because earlier fetches have already added to it; only its
    // standing still proves that nothing was asked.
    const int requests = google->eventRequests;
    fetched = QCoro::waitFor(s.fetch(s.windowStart(), s.windowEnd()));
    EXPECT_EQ(google->eventRequests, requests);
    // The account counts as failed but not as newly expired, for its need of a sign-in is already
    // known.
    EXPECT_EQ(fetched.failedAccounts, QSet<QString>{"me@example.com"});
    EXPECT_TRUE(fetched.expiredAccounts.isEmpty());
}

TEST_F(StorePassTest, TheSavedEventsCarryThisPassesCalendarsAndANewStartBeginsWithThem)
{
    make();
    pass();
    Store& restarted = make();
    EXPECT_EQ(ids(restarted.events()), QStringList({"a:1", "g:t1", "g:r1"}));
    EXPECT_EQ(calendarIDs(), QStringList({"a:work", "g:team", "g:trips", "g:other"}));

    // Only the calendars change: they are saved all the same.
    sources.systemCalendars[0].title = QStringLiteral("Office");
    pass();
    // No pass runs on this third store, so the new calendar name can only come from the file.
    make();
    EXPECT_EQ(calendarIDs(), QStringList({"a:work", "g:team", "g:trips", "g:other"}));
    EXPECT_EQ(store->calendars().first().name, QStringLiteral("Office"));
}

TEST_F(StorePassTest, APassPublishesSavesAndLogs)
{
    Store& s = make();
    // Attached before the first pass, so the counts below cover both passes: one signal from the
    // first and none from the second.
    QSignalSpy events(&s, &Store::eventsChanged);
    QSignalSpy read(&s, &Store::hasReadChanged);
    pass();
    EXPECT_EQ(ids(s.events()), QStringList({"a:1", "g:t1", "g:r1"}));
    EXPECT_EQ(calendarIDs(), QStringList({"a:work", "g:team", "g:trips", "g:other"}));
    EXPECT_TRUE(s.hasRead());
    EXPECT_TRUE(s.systemAccess());
    EXPECT_EQ(s.googleAccounts(), QStringList{"me@example.com"});
    // Three events were read, but only the review is on March 10, the clock's day; the others are
    // on the 11th and 12th.
    EXPECT_EQ(logLines().last(), "refresh: apple=true google=1 calendars=4 events=3 today=1");
    EXPECT_TRUE(QFileInfo::exists(Store::diskPath()));
    EXPECT_TRUE(QFileInfo::exists(Store::watchPath()));

    // Nothing changed: no assignment, no cache write; the log line still comes.
    QFile::remove(Store::diskPath());
    pass();
    EXPECT_EQ(events.count(), 1);
    EXPECT_EQ(read.count(), 1);
    // The file was removed after the first pass, so its absence shows that the second wrote none.
    EXPECT_FALSE(QFileInfo::exists(Store::diskPath()));
    EXPECT_EQ(logLines().size(), 2);
}

TEST_F(StorePassTest, AStartsPassThatReadsWhatTheCacheHeldKeepsOneCopyAndTellsNoSurface)
{
    make();
    pass();
    Store& restarted = make();
    // This copy of the list shares its storage with the store's. The same address after the pass
    // means the store kept its list; a new list of equal events would have another.
    const QList<CalEvent> cached = restarted.events();
    const CalEvent* visible = restarted.visible().constData();
    QSignalSpy events(&restarted, &Store::eventsChanged);
    pass();
    EXPECT_EQ(events.count(), 0);
    // The surfaces' copies are of the published events, so those stay and the pass's go.
    EXPECT_EQ(restarted.events().constData(), cached.constData());
    EXPECT_EQ(restarted.visible().constData(), visible);

    // The next pass that reads them again still finds nothing new; one that reads a change
    // publishes it.
    pass();
    EXPECT_EQ(events.count(), 0);
    sources.systemEvents[0].edit().title = QStringLiteral("Renamed");
    pass();
    EXPECT_EQ(events.count(), 1);
    EXPECT_EQ(restarted.events()[0]->title, QStringLiteral("Renamed"));
}

TEST_F(StorePassTest, APassThatChangesAFewEventsKeepsThePublishedCopiesOfTheRest)
{
    // A second event of the system calendar makes sure that the one beside the renamed event keeps
    // its copy too.
    sources.systemEvents.append(event("a:2", "Retro", at(10, 16)));
    Store& s = make();
    pass();
    const QList<CalEvent> published = s.events();
    // Read afresh, as the calendar folder's reader does: equal events, each a copy of its own.
    for (CalEvent& each : sources.systemEvents)
        each.edit();
    sources.systemEvents[0].edit().title = QStringLiteral("Review, moved");
    pass();

    ASSERT_EQ(s.events().size(), published.size());
    for (const CalEvent& now : s.events()) {
        const auto before = std::find_if(published.begin(), published.end(),
                                         [&](const CalEvent& each) { return each->id == now->id; });
        ASSERT_NE(before, published.end()) << now->id.toStdString();
        // Compares the addresses of the event data, not their contents: each event but the renamed
        // "a:1" must be the very object published before.
        EXPECT_EQ(&*now == &**before, now->id != QStringLiteral("a:1")) << now->id.toStdString();
    }
    EXPECT_EQ(s.events()[0]->title, QStringLiteral("Review, moved"));
}

TEST_F(StorePassTest, FailedSourcesKeepWhatTheyShowed)
{
    Store& s = make();
    pass();
    google->eventFailures["team"] = {"http 403", false};
    // The fake's events go as well, so "g:t1" in the result can only have been kept from the pass
    // before.
    google->events["team"].clear();
    pass();
    EXPECT_TRUE(ids(s.events()).contains("g:t1"));
    // The failed calendar still counts among the four, and its kept event among the three;
    // "unanswered" is what tells that something was not read.
    EXPECT_EQ(logLines().last(), "refresh: apple=true google=1 calendars=4 events=3 today=1 unanswered=1");

    // A whole account failing keeps its events and calendars.
    google->listFailure = StoreSources::Failure{"network -1009", false};
    // With the calendar list failing, neither calendar is read, so both Google events below are
    // kept ones.
    google->events["trips"].clear();
    pass();
    EXPECT_EQ(ids(s.events()), QStringList({"a:1", "g:t1", "g:r1"}));
    EXPECT_EQ(calendarIDs(), QStringList({"a:work", "g:team", "g:trips", "g:other"}));

    // Revoked access is no failure: the system events go.
    sources.access = false;
    pass();
    // Lost access is an answer in itself: keeping the events, as after a failure, would go on
    // showing what the user no longer shares.
    EXPECT_FALSE(s.systemAccess());
    EXPECT_EQ(ids(s.events()), QStringList({"g:t1", "g:r1"}));
}

TEST_F(StorePassTest, AnAccountWithoutAnAddressKeepsItsEventsWhenItFails)
{
    // The account from SetUp() goes, so the one without an address is the only account and its
    // calendar the last listed.
    sources.accounts.clear();
    auto bare = sources.addAccount(std::nullopt);
    bare->calendars = {{"cal", "Calendar"}};
    // The Google reader gives such an account's events the empty address.
    bare->events["cal"] = {googleEvent("g:b1", "Dentist", at(11, 9), "cal", QString())};
    Store& s = make();
    pass();
    EXPECT_EQ(s.calendars().last().account, "Google");
    bare->listFailure = StoreSources::Failure{"http 500", false};
    pass();
    // The account has no address at all while its events carry an empty one. The two have to be
    // matched, or the failed read would drop the event.
    EXPECT_TRUE(ids(s.events()).contains("g:b1"));
    EXPECT_EQ(s.calendars().last().id, "g:cal");
}

TEST_F(StorePassTest, ExpiredAccountsAreFlaggedOnce)
{
    Store& s = make();
    google->listFailure = StoreSources::Failure{"sign-in expired", true};
    QSignalSpy flagged(&s, &Store::needsSignInChanged);
    pass();
    EXPECT_EQ(s.needsSignIn(), QSet<QString>{"me@example.com"});
    EXPECT_EQ(defaults.stringList("googleNeedsSignIn"), QStringList{"me@example.com"});
    // The sign-in is still expired, but the account is flagged already, so a second signal would
    // only make listeners repeat their work.
    pass();
    EXPECT_EQ(flagged.count(), 1);
}

TEST_F(StorePassTest, MergeKeepsTheCopyThatCarriesTheMost)
{
    // The copies share title and start and so count as one meeting; the tests below vary only what
    // decides which copy stays.
    auto copy = [&](const char* id, CalEvent::Source source, const char* calendar) {
        CalEvent e = event(id, "Sync", at(11, 9), 1800, calendar);
        e.edit().source = source;
        return e;
    };
    CalEvent apple = copy("a:x", CalEvent::Source::system, "a:work");
    apple.edit().myResponse = "accepted";
    apple.edit().conferenceURL = "https://meet.example.com/abc";
    CalEvent google = copy("g:x", CalEvent::Source::google, "g:team");
    // The system copy carries an answer and a link and wins, though it comes second. With its
    // calendar hidden the barer copy wins, since the meeting would otherwise vanish from view.
    EXPECT_EQ(ids(Store::merge({google, apple}, {})), QStringList{"a:x"});
    EXPECT_EQ(ids(Store::merge({google, apple}, {"a:work"})), QStringList{"g:x"});

    CalEvent declined = google;
    declined.edit().myResponse = "declined";
    declined.edit().location = "Room 1";
    declined.edit().conferenceURL = "https://meet.example.com/abc";
    CalEvent plain = copy("a:y", CalEvent::Source::system, "a:work");
    // A declined answer weighs more than a place and a link together: the copy with nothing to
    // offer is kept.
    EXPECT_EQ(ids(Store::merge({declined, plain}, {})), QStringList{"a:y"});

    // Equal scores: the smaller id, whichever came first.
    EXPECT_EQ(ids(Store::merge({copy("b", CalEvent::Source::system, "c"), copy("a", CalEvent::Source::system, "d")}, {})),
              QStringList{"a"});
    EXPECT_EQ(ids(Store::merge({copy("a", CalEvent::Source::system, "c"), copy("b", CalEvent::Source::system, "d")}, {})),
              QStringList{"a"});
    EXPECT_TRUE(Store::merge({}, {}).isEmpty());
    // A meeting only in hidden calendars stays.
    EXPECT_EQ(Store::merge({apple}, {"a:work"}).size(), 1);
}

TEST_F(StorePassTest, MergeKeysOnTitleAndMinuteAndOrdersByStartEndId)
{
    const Date nine = at(11, 9);
    // Copies are matched by title without regard to case and by the minute: "SYNC" half a minute
    // later folds into "1". The trailing blank in "Sync " makes another title, and the plans at 59
    // and 60 seconds fall into different minutes, so these stay apart.
    const QList<CalEvent> events = {
        event("1", "Sync", nine), event("2", "SYNC", nine + 30), event("3", "Sync ", nine),
        event("4", "Plan", nine + 59), event("5", "Plan", nine + 60),
        event("7", "Long", nine - 60, 7200), event("6", "Short", nine - 60, 60), event("8", "Same", nine - 60, 60),
    };
    // "6", "8" and "7" start together; the first two end sooner and are ordered by id, while "7"
    // runs two hours. Then come "1" and "3" at nine and the plans 59 and 60 seconds later.
    EXPECT_EQ(ids(Store::merge(events, {})), QStringList({"6", "8", "7", "1", "3", "4", "5"}));
}

// A pass that reads what the last one read takes its merge again; any difference in the read
// or in what the merge scores with must merge anew, or a changed copy would be missed.
TEST_F(StorePassTest, MergeIsTakenAgainOnlyForTheSameRead)
{
    const Date nine = at(11, 9);
    CalEvent linked = event("a:1", "Sync", nine);
    linked.edit().conferenceURL = "https://meet.example.com/abc";
    // "g:1" and "a:1" are one meeting, and the link makes "a:1" the copy that stays. So index 1 is
    // the dropped copy in the rows below, and 0, 2 and 3 are kept events.
    const QList<CalEvent> read = {event("a:3", "Lunch", nine + 3600), event("g:1", "SYNC", nine, 1800, "g:team"),
                                  linked, event("a:2", "Plan", nine - 3600)};
    // Null stands for no earlier merge, so this one is worked out in full and serves each row as
    // the last one.
    const auto last = Merge::again(nullptr, read, {});
    ASSERT_EQ(ids(last->merged), QStringList({"a:2", "a:1", "a:3"}));

    struct Row {
        const char* name;
        std::function<void(QList<CalEvent>&)> change;
        QSet<QString> hidden;
        bool same;
    };
    const QList<Row> rows = {
        {"the same read", [](QList<CalEvent>&) {}, {}, true},
        {"a kept event renamed", [](QList<CalEvent>& r) { r[0].edit().title = "Lunch!"; }, {}, false},
        {"the same texts in buffers of their own",
         [](QList<CalEvent>& r) {
             // Building the string from its characters copies them into new storage. Texts must be
             // compared by content, or a fresh read of the same events would never count as the
             // same.
             r[0].edit().title = QString(r[0]->title.constData(), r[0]->title.size());
             r[0].edit().id = QString(r[0]->id.constData(), r[0]->id.size());
         },
         {}, true},
        {"a kept event ends later", [](QList<CalEvent>& r) { r[0].edit().end = r[0]->end + 60; }, {}, false},
        {"a kept event marked repeating", [](QList<CalEvent>& r) { r[0].edit().repeats = false; }, {}, false},
        {"a guest's answer changed",
         [](QList<CalEvent>& r) { r[2].edit().people = {{"Ann", "ann@example.com", false, "declined"}}; }, {}, false},
        {"a kept event's dial-in added", [](QList<CalEvent>& r) { r[3].edit().dialIn = "+49 30 1234"; }, {}, false},
        {"a dropped copy given a link", [](QList<CalEvent>& r) { r[1].edit().location = "https://meet.example.com/x"; }, {}, false},
        {"two events swapped", [](QList<CalEvent>& r) { r.swapItemsAt(0, 3); }, {}, false},
        {"an event more", [&](QList<CalEvent>& r) { r.append(event("a:4", "Gym", nine)); }, {}, false},
        {"an event fewer", [](QList<CalEvent>& r) { r.removeLast(); }, {}, false},
        {"a calendar hidden", [](QList<CalEvent>&) {}, {"a:work"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the untouched read; edit() gives the changed event data of its own,
        // so neither the read nor the last merge is altered.
        QList<CalEvent> events = read;
        row.change(events);
        const auto merged = Merge::again(last, events, row.hidden);
        // Asks whether the last merge itself came back, not whether the new one has the same
        // events: a changed dropped copy may well give an equal list, yet has to be merged anew.
        EXPECT_EQ(merged == last, row.same);
        // Taken again or not, the result must be what a merge from scratch gives.
        EXPECT_EQ(merged->merged, Merge::events(events, row.hidden));
        // Merge::equal() looks at the events alone: for the hidden calendar it says equal,
        // although the merge is made anew.
        EXPECT_EQ(Merge::equal(events, read), events == read);
    }
}

TEST_F(StorePassTest, ListsOfThousandsAreToldEqualAsEventsInBuffersOfTheirOwn)
{
    QList<CalEvent> before;
    QList<CalEvent> read;
    for (int i = 0; i < 2000; ++i) {
        before.append(event(QStringLiteral("a:%1").arg(i), "Sync", at(11, 9) + i * 60));
        CalEvent again = before.last();
        // The title gets storage of its own, so comparing the lists has to go by the characters
        // and cannot stop at a shared address.
        again.edit().title = QString(again->title.constData(), again->title.size());
        read.append(again);
    }
    EXPECT_TRUE(Merge::equal(read, before));
    // The difference sits near the end of the 2000 events, so a comparison that looked only at the
    // beginning would miss it.
    read[1900].edit().end = read[1900]->end + 60;
    EXPECT_FALSE(Merge::equal(read, before)) << "a difference in a later part counts";
}

// A changed pass tells which events differ (their join links are worked out anew) and keeps the
// published copy of each of the others.
TEST_F(StorePassTest, SharingNamesTheAddedDroppedAndChangedEventsAlone)
{
    const Date nine = at(11, 9);
    const QList<CalEvent> published = {event("a:1", "Kept", nine), event("a:2", "Renamed", nine + 3600),
                                       event("a:3", "Dropped", nine + 7200)};
    QList<CalEvent> read = published;
    // edit() parts each event from its published copy while leaving its content equal, as a fresh
    // read would.
    for (CalEvent& each : read)
        each.edit();
    read[1].edit().title = QStringLiteral("Renamed again");
    read.removeLast();
    read.append(event("a:4", "Added", nine + 10800));

    const Merge::Shared shared = Merge::sharing(Merge::again(nullptr, read, {}), published);
    // The dropped "a:3" is named although the new merge no longer holds it, so that what was
    // worked out for it can be let go.
    EXPECT_EQ(shared.changedIDs, (QSet<QString>{"a:2", "a:3", "a:4"}));
    ASSERT_EQ(ids(shared.made->merged), QStringList({"a:1", "a:2", "a:4"}));
    EXPECT_EQ(&*shared.made->merged[0], &*published[0]) << "the unchanged event is the published one";
    EXPECT_EQ(shared.made->merged[1]->title, QStringLiteral("Renamed again"));
}

// The day's count in the log follows the hidden calendars, the answers and the day even when
// the read brings the same events again.
TEST_F(StorePassTest, TheDaysCountFollowsWhatHidesEventsAndTheDayOverTheSameRead)
{
    sources.accounts.clear();
    sources.systemCalendars = {{"work", "Work", "L"}, {"home", "Home", "L"}};
    // The review and the gym are on the clock's day, in different calendars; the dentist is on the
    // next.
    sources.systemEvents = {event("a:1", "Review", at(10, 14)), event("a:2", "Gym", at(10, 18), 1800, "a:home"),
                            event("a:3", "Dentist", at(11, 9), 1800, "a:home")};
    Store& s = make();
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* today;
    };
    // The steps build on each other over one store. Hiding work leaves the gym, hiding home leaves
    // the review, and declining the gym takes it out of the count until it is accepted. On the
    // 11th only the dentist is left.
    const QList<Step> steps = {
        {"first read", [] {}, "today=2"},
        {"the same read", [] {}, "today=2"},
        {"work hidden", [&] { s.setHidden({"a:work"}); }, "today=1"},
        {"home hidden instead", [&] { s.setHidden({"a:home"}); }, "today=1"},
        {"nothing hidden", [&] { s.setHidden({}); }, "today=2"},
        {"one declined here", [&] { s.setAnswered({{"a:2", "declined"}}); }, "today=1"},
        {"accepted after all", [&] { s.setAnswered({{"a:2", "accepted"}}); }, "today=2"},
        {"the next day", [&] { clock = at(11, 8); s.advance(); }, "today=1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        pass();
        // The count has to end the line, which also shows that no calendar went unanswered.
        EXPECT_TRUE(logLines().last().endsWith(step.today)) << logLines().last().toStdString();
    }
}

TEST_F(StorePassTest, MarkersGoToTheBusiestCalendarsFirst)
{
    sources.accounts.clear();
    sources.systemCalendars = {{"work", "Work", "L"}, {"home", "Home", "L"}, {"hol", "Holidays in Spain", "L"}};
    sources.systemEvents.clear();
    // Each event has its own title and its own minute, so the merge folds none and the counts
    // reach the store as given.
    auto add = [&](const char* calendar, int count) {
        for (int i = 0; i < count; ++i)
            sources.systemEvents.append(event(QString("%1-%2").arg(calendar).arg(i), QString("%1 %2").arg(calendar).arg(i),
                                              at(11, 8) + i * 60, 60, QString("a:") + calendar));
    };
    add("work", 40);
    add("home", 12);
    add("hol", 5);
    Store& s = make();
    pass();
    // The busiest calendar, with 40 events, goes unmarked in the plain shape, and the next, with
    // 12, gets the dot.
    EXPECT_EQ(s.calendarInks().value("a:work"), int(CalendarShape::plain));
    EXPECT_EQ(s.calendarInks().value("a:home"), int(CalendarShape::dot));
    EXPECT_EQ(s.calendarInks().value("a:hol"), int(CalendarShape::hollowSquare));
    // The choice is kept in the settings, one entry for each of the three calendars.
    EXPECT_EQ(defaults.dictionary("calendarPens")->size(), 3);

    // Both new calendars have one event, so their different shapes below cannot come from how busy
    // they are. "old" gets the hollow square that the holidays already have: that shape is shared,
    // not handed out once.
    add("new", 1);
    add("old", 1);
    sources.systemCalendars.append({"new", "Gym", "L"});
    sources.systemCalendars.append({"old", "Transferred from Old Mac", "L"});
    pass();
    EXPECT_EQ(s.calendarInks().value("a:new"), int(CalendarShape::square));
    EXPECT_EQ(s.calendarInks().value("a:old"), int(CalendarShape::hollowSquare));
}

TEST(StoreKindTest, NamesFailuresShortly)
{
    // An expired sign-in has a name of its own rather than an HTTP number, for it is the failure
    // only the user can mend.
    EXPECT_EQ(Store::kind(std::make_exception_ptr(GoogleSignInExpired())), "sign-in expired");
    EXPECT_EQ(Store::kind(std::make_exception_ptr(GoogleHTTPError(401, "{}", "Unauthorized"))), "http 401");
    EXPECT_EQ(Store::kind(std::make_exception_ptr(NetworkFailure(QNetworkReply::TimeoutError))), "network -1001");
    // An exception of an unknown type gives just "error"; its text does not reach the log.
    EXPECT_EQ(Store::kind(std::make_exception_ptr(std::runtime_error("x"))), "error");
    // The null case needs its own check, as rethrowing a null exception pointer is undefined
    // behaviour.
    EXPECT_EQ(Store::kind(nullptr), "error");
}

TEST_F(StorePassTest, TheCacheAfterAChangeHoldsExactlyTheNewEvents)
{
    // Unchanged events keep their encoded form from the save before; the file must still be
    // the whole new list.
    Store& s = make();
    pass();
    // One event is changed, one added and one dropped between the two saves, while "g:t1" stays as
    // it was, so the second file mixes kept and new encoded forms.
    sources.systemEvents[0].edit().title = "Review, moved";
    google->events["team"].append(googleEvent("g:t2", "Planning", at(11, 11), "team", "me@example.com"));
    google->events["trips"].clear();
    pass();

    QFile file(Store::diskPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto disk = Store::DiskShape::fromJson(QJsonDocument::fromJson(file.readAll()).object());
    ASSERT_TRUE(disk);
    // Compared whole with the store, which catches a stale encoded form of the renamed event that
    // the ids alone would not show.
    EXPECT_EQ(disk->events, s.events());
    EXPECT_EQ(disk->calendars, s.calendars());
    // The ids are also checked against fixed ones, so the test does not pass when file and store
    // are wrong in the same way.
    EXPECT_EQ(ids(disk->events), QStringList({"a:1", "g:t1", "g:t2"}));
}
