/*
 * Runs edits, answers, openings and joins through a Store, against a real folder of .ics files and
 * a fake Google. Files, accounts and faults are mostly prepared before ready() hands out the
 * Store; the event to act on then comes from stored() if it was read from the folder, or from
 * fromGoogle() if built by hand. The checks look at where the change landed and at passesDone(): a
 * successful edit raises it by exactly one, while failed edits and answers leave it alone, so the
 * count is taken before acting.
 */
#include "edit_fixture.h"

#include "sources/outcome.h"

#include "base/kelvoy_error.h"
#include "platform/calendarstore/store_error.h"
#include "support/fake_desktop.h"

#include <QTest>
#include <QUrlQuery>

#include <stdexcept>

namespace {

using Kind = Store::AnswerResult::Kind;

// Expected both for a Google event whose account is not signed in and for one that lacks its
// Google event id.
const QString notConnected = QStringLiteral("That account isn't connected.");

// A throw of the error as a thrown exception pointer.
template <typename Error>
std::exception_ptr thrown(Error error)
{
    // make_exception_ptr stores the static type it is given, so the template keeps each error's
    // own type; a parameter of a common base type would slice it.
    return std::make_exception_ptr(std::move(error));
}

} // namespace

// --- The system calendar: a real folder of .ics files ----------------------------------------

TEST_F(EditFixture, AddGoesToTheSystemCalendarWithoutGoogleAndRefreshesOnce)
{
    Store& s = ready();
    const int passes = s.passesDone();
    QCoro::waitFor(s.add(QStringLiteral("Dentist"), at(12, 8), at(12, 9), QStringLiteral("Main St 1")));
    EXPECT_EQ(s.passesDone(), passes + 1);
    const CalEvent added = stored(QStringLiteral("Dentist"));
    EXPECT_EQ(added->start, at(12, 8));
    EXPECT_EQ(added->location, QStringLiteral("Main St 1"));
    // The id is the prefix `a:` followed by the calendar folder's path below root().
    EXPECT_EQ(added->calendarID, QStringLiteral("a:local/Calendar"));
}

TEST_F(EditFixture, AddWithNothingConnectedThrowsAndDoesNotRefresh)
{
    // With no access to the system calendar and no account signed in, there is nowhere left to add
    // the event.
    sources.access = false;
    Store& s = ready();
    const int passes = s.passesDone();
    // add() reports failure by throwing, unlike update(), remove() and duplicate(), which return a
    // sentence. awaited() holds the exception so that its type and text can be checked.
    const auto added = awaited(s.add(QStringLiteral("Dentist"), at(12, 8), at(12, 9), std::nullopt));
    EXPECT_TRUE(added.threw<KelvoyError>());
    EXPECT_EQ(added.errorText(), QStringLiteral("Connect a calendar first."));
    EXPECT_EQ(s.passesDone(), passes);
}

// Weekly stand-ups on Mondays from March 2, six of them; the third (March 16) is changed.
TEST_F(EditFixture, MovesRetitlesAndDeletionsOfASeries)
{
    struct Case {
        const char* name;
        bool remove;
        // Chooses between the third occurrence alone and that one with all later ones.
        bool future;
        QString title;
        int newDay; // the third occurrence's new day (March), for moves
        // March days of the occurrences afterwards under `title`, and under the old title; the
        // refresh window ends on April 1, so April's are not read.
        QList<int> days;
        // Compared only when the case changes the title, so it stays empty for the others.
        QList<int> oldDays;
        bool repeatsUnknown = false; // the event does not say that it repeats
    };
    // The series falls on March 2, 9, 16, 23, 30 and April 6. Moving only the third to the 17th
    // leaves 23 and 30 in place; moving the future ones shifts them a day as well, to 24 and 31.
    // In the last case the future flag is set but the event does not say that it repeats, so only
    // the third moves.
    const QList<Case> cases{
        {"move this event", false, false, "Stand-up", 17, {2, 9, 17, 23, 30}, {}},
        {"move future events", false, true, "Stand-up", 17, {2, 9, 17, 24, 31}, {}},
        {"retitle this event", false, false, "Planning", 16, {16}, {2, 9, 23, 30}},
        {"delete this event", true, false, "Stand-up", 0, {2, 9, 23, 30}, {}},
        {"delete future events", true, true, "Stand-up", 0, {2, 9}, {}},
        {"future events of one not known to repeat", false, true, "Stand-up", 17, {2, 9, 17, 23, 30}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits the series file, so each starts from an empty folder and a newly written
        // series.
        QDir(root() + "/local/Calendar").removeRecursively();
        QDir().mkpath(root() + "/local/Calendar");
        put("standup.ics", "UID:standup-1\nSUMMARY:Stand-up\nDTSTART;TZID=Europe/Berlin:" + stamp(2, 9)
                               + "\nDTEND;TZID=Europe/Berlin:" + stamp(2, 9, 30) + "\nRRULE:FREQ=WEEKLY;COUNT=6\n");
        Store& s = ready();
        const int passes = s.passesDone();
        // The occurrences share a title, so the start time picks the third. If none matches,
        // `third` keeps its empty id and the assertion stops the test before anything is edited.
        CalEvent third;
        for (const CalEvent& e : s.events())
            if (e->title == "Stand-up" && e->start == at(16, 9))
                third = e;
        ASSERT_FALSE(third->id.isEmpty());
        // Only the event in hand forgets that it repeats; the file still holds the weekly rule.
        if (c.repeatsUnknown)
            third.edit().repeats.reset();
        const std::optional<QString> failure =
            c.remove ? QCoro::waitFor(s.remove(third, c.future))
                     : QCoro::waitFor(s.update(third, c.title, at(c.newDay, 9), at(c.newDay, 9, 30), false, c.future));
        EXPECT_EQ(failure, std::nullopt);
        // One pass is enough even when the edit touches several occurrences.
        EXPECT_EQ(s.passesDone(), passes + 1);
        // Turns day numbers into 09:00 starts. The clocks change on March 29, so the 30th and 31st
        // also show that the series keeps its local hour.
        auto march = [&](const QList<int>& days) {
            QList<Date> starts;
            for (int day : days)
                starts.append(at(day, 9));
            return starts;
        };
        EXPECT_EQ(startsOf(c.title), march(c.days));
        if (c.title != "Stand-up") {
            EXPECT_EQ(startsOf("Stand-up"), march(c.oldDays));
        }
    }
}

TEST_F(EditFixture, DuplicateCopiesIntoTheEventsCalendar)
{
    put("lunch.ics", "UID:lunch-1\nSUMMARY:Lunch\nLOCATION:Cafe\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 12)
                         + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 13) + "\n");
    Store& s = ready();
    const int passes = s.passesDone();
    const CalEvent lunch = stored("Lunch");
    EXPECT_EQ(QCoro::waitFor(s.duplicate(lunch, at(12, 12), at(12, 13))), std::nullopt);
    EXPECT_EQ(s.passesDone(), passes + 1);
    EXPECT_EQ(startsOf("Lunch"), (QList<Date>{at(11, 12), at(12, 12)}));
    // The copy gets a file of its own and the original stays, so one file becomes two.
    EXPECT_EQ(QDir(root() + "/local/Calendar").entryList({"*.ics"}).size(), 2);

    // A week held outside the refresh window is read again after the edit.
    const Date week = calendar.date(2026, 4, 6);
    // The window ends on April 1, so an ordinary pass does not cover this week; readWeek() makes
    // the Store hold it.
    QCoro::waitFor(s.readWeek(week));
    const Date later = calendar.date(2026, 4, 8, 12);
    EXPECT_EQ(QCoro::waitFor(s.duplicate(lunch, later, later + 3600)), std::nullopt);
    // Polled, because the end of duplicate() is not taken as a sign that the week has been read
    // again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.weekCache().value(week).size() == 1; }, 5000));
}

TEST_F(EditFixture, AFailedWriteReportsAtOnceAndChangesNothingButTheOwnEditRecord)
{
    put("review.ics", "UID:review-1\nSUMMARY:Review\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 14)
                          + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 15) + "\n");
    Store& s = ready();
    const CalEvent review = stored("Review");
    struct Case {
        const char* name;
        // An exception pointer lets errors of unrelated types share one table.
        std::exception_ptr fault;
        QString message;
    };
    // The first two error types carry sentences meant for the user, which are passed on unchanged.
    // Any other error, such as one with an errno in its text, is replaced by a general sentence.
    const QList<Case> cases{
        {"a sentence of the calendar adapter", thrown(KelvoyError("Couldn't find that event in your calendars.")),
         "Couldn't find that event in your calendars."},
        {"a refusal of the calendar store", thrown(CalendarStoreError("The calendar file couldn't be written.")),
         "The calendar file couldn't be written."},
        {"a raw error of a lower layer", thrown(std::runtime_error("open: No space left on device (errno 28)")),
         "Couldn't save the change to the calendar."},
    };
    // Compared after every failure, to show that no half-made change stays in the Store's events.
    const QList<CalEvent> before = s.events();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int passes = s.passesDone();
        // Set again before each call because a fault serves one call. The vanished-event check
        // after the loop relies on this: it clears nothing and still expects the adapter's real
        // answer.
        sources.systemFault = c.fault;
        EXPECT_EQ(QCoro::waitFor(s.update(review, "Review", at(11, 16), at(11, 17), false, false)), c.message);
        sources.systemFault = c.fault;
        EXPECT_EQ(QCoro::waitFor(s.remove(review, false)), c.message);
        sources.systemFault = c.fault;
        EXPECT_EQ(QCoro::waitFor(s.duplicate(review, review->start, review->end)), c.message);
        EXPECT_EQ(s.passesDone(), passes);
        EXPECT_EQ(s.events(), before);
    }
    // The event vanished since it was read: the adapter's own sentence, and nothing refreshed.
    QFile::remove(root() + "/local/Calendar/review.ics");
    EXPECT_EQ(QCoro::waitFor(s.update(review, "Review", at(11, 16), at(11, 17), false, false)),
              QStringLiteral("Couldn't find that event in your calendars."));
    EXPECT_EQ(s.events(), before);
}

TEST_F(EditFixture, AMoveIsTheUsersOwnSoTheWatchDoesNotReportIt)
{
    // A meeting with a guest, organised by someone else, is watched; moving it here must not
    // come back as "Moved".
    putSomeoneElsesMeeting();
    Store& s = ready();
    EXPECT_EQ(QCoro::waitFor(s.update(stored("Sync"), "Sync", at(12, 15), at(12, 16), false, false)), std::nullopt);
    // Shows that the new time was really read back; without it, an empty list of changes could
    // just mean that the move never arrived.
    EXPECT_EQ(startsOf("Sync"), QList<Date>{at(12, 15)});
    EXPECT_TRUE(s.changes().isEmpty());
}

// --- Google: real requests to a fake Google ---------------------------------------------------

TEST_F(EditFixture, AddGoesToTheFirstGoogleAccountsPrimaryCalendar)
{
    signIn({"ada@example.com", "bob@example.com"});
    Store& s = ready();
    const int passes = s.passesDone();
    QCoro::waitFor(s.add("Dentist", at(12, 8, 30), at(12, 9), QStringLiteral("Main St 1")));
    EXPECT_EQ(s.passesDone(), passes + 1);
    const auto requests = google.requestsTo("/calendar/v3/calendars/primary/events");
    // Exactly one request, so the event is not added once for each signed-in account.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    // Berlin is one hour ahead of UTC on March 12, so 08:30 is sent as 07:30Z. The whole body is
    // compared, so an extra field would fail as well.
    EXPECT_EQ(bodyOf(requests[0]), QJsonObject({{"summary", "Dentist"},
                                                {"start", QJsonObject{{"dateTime", "2026-03-12T07:30:00Z"}}},
                                                {"end", QJsonObject{{"dateTime", "2026-03-12T08:00:00Z"}}},
                                                {"location", "Main St 1"}}));
    EXPECT_TRUE(startsOf("Dentist").isEmpty()); // not in the system calendar
}

TEST_F(EditFixture, AFailedGoogleAddThrowsItsErrorAndDoesNotFallBack)
{
    signIn({"ada@example.com"});
    google.fail("/calendar/v3/calendars/primary/events", FakeGoogle::googleError(403, "Forbidden", "forbidden"));
    Store& s = ready();
    const int passes = s.passesDone();
    const auto added = awaited(s.add("Dentist", at(12, 8), at(12, 9), std::nullopt));
    // Only the start is compared, which holds the service name and the status code.
    EXPECT_TRUE(added.errorText().startsWith("Google Calendar 403")) << added.errorText().toStdString();
    EXPECT_EQ(s.passesDone(), passes);
    // An empty folder shows that the refused event was not quietly put into the system calendar
    // instead.
    EXPECT_TRUE(QDir(root() + "/local/Calendar").entryList({"*.ics"}).isEmpty());
}

TEST_F(EditFixture, GoogleMovesTellTheGuestsOrNot)
{
    signIn({"ada@example.com"});
    google.events["work@group"] = QJsonArray{QJsonObject{{"id", "ev1"}, {"summary", "Sync"}}};
    Store& s = ready();
    const CalEvent sync = fromGoogle("ev1", "Sync", at(12, 10), "work@group", "ada@example.com");
    for (const bool tell : {true, false}) {
        const int passes = s.passesDone();
        // The last argument asks for future events too, yet the request still goes to `ev1`
        // itself.
        EXPECT_EQ(QCoro::waitFor(s.update(sync, "Sync!", at(12, 11), at(12, 12), tell, true)), std::nullopt);
        EXPECT_EQ(s.passesDone(), passes + 1);
        const auto requests = google.requestsTo("/calendar/v3/calendars/work@group/events/ev1");
        ASSERT_FALSE(requests.isEmpty());
        // Requests from both rounds pile up in the fake, so the last one belongs to this round.
        const FakeGoogle::Request& last = requests.last();
        EXPECT_EQ(last.method, "PATCH");
        EXPECT_EQ(QUrlQuery(last.url).queryItemValue("sendUpdates"), tell ? "all" : "none");
        // A PATCH leaves out what it does not change, so only the title and times may be sent.
        // QJsonObject returns its keys sorted, hence this order.
        EXPECT_EQ(bodyOf(last).keys(), (QStringList{"end", "start", "summary"}));
        EXPECT_EQ(bodyOf(last)["summary"], "Sync!");
    }
}

TEST_F(EditFixture, GoogleDeleteAndDuplicate)
{
    signIn({"ada@example.com"});
    google.events["work@group"] = QJsonArray{QJsonObject{{"id", "ev1"}, {"summary", "Sync"}}};
    Store& s = ready();
    CalEvent sync = fromGoogle("ev1", "Sync", at(12, 10), "work@group", "ada@example.com");
    // Notes are set so that the copy can be seen to carry them over.
    sync.edit().notes = QStringLiteral("Agenda");

    EXPECT_EQ(QCoro::waitFor(s.remove(sync, true)), std::nullopt);
    const auto deletions = google.requestsTo("/calendar/v3/calendars/work@group/events/ev1");
    // The future flag is true here as well, but a single DELETE is expected.
    ASSERT_EQ(deletions.size(), 1);
    EXPECT_EQ(deletions[0].method, "DELETE");

    // A copy needs no Google event id, only the account.
    sync.edit().googleEventID.reset();
    EXPECT_EQ(QCoro::waitFor(s.duplicate(sync, at(13, 10), at(13, 11))), std::nullopt);
    const auto copies = google.requestsTo("/calendar/v3/calendars/work@group/events");
    // The POST is looked up by position, as the second request to this path. A change in how often
    // the path is called beforehand would shift it.
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[1].method, "POST");
    // The notes travel as `description`, and 10:00 in Berlin is sent as 09:00Z. No location is
    // sent, as the event has none.
    EXPECT_EQ(bodyOf(copies[1]), QJsonObject({{"summary", "Sync"},
                                              {"start", QJsonObject{{"dateTime", "2026-03-13T09:00:00Z"}}},
                                              {"end", QJsonObject{{"dateTime", "2026-03-13T10:00:00Z"}}},
                                              {"description", "Agenda"}}));
}

TEST_F(EditFixture, GoogleEditsOfASignedOutAccountAreNotConnected)
{
    signIn({"bob@example.com"});
    Store& s = ready();
    const int passes = s.passesDone();
    // Two different reasons for one message: this event belongs to ada while only bob is signed
    // in; the next one belongs to bob but has no event id. Duplicating the second is not tried
    // here, since a copy needs only the account.
    const CalEvent signedOut = fromGoogle("ev1", "Sync", at(12, 10), "work", "ada@example.com");
    CalEvent noEventID = fromGoogle("ev2", "Sync", at(12, 10), "work", "bob@example.com");
    noEventID.edit().googleEventID.reset();

    EXPECT_EQ(QCoro::waitFor(s.update(signedOut, "Sync", at(12, 11), at(12, 12), true, false)), notConnected);
    EXPECT_EQ(QCoro::waitFor(s.remove(signedOut, false)), notConnected);
    EXPECT_EQ(QCoro::waitFor(s.duplicate(signedOut, at(12, 11), at(12, 12))), notConnected);
    EXPECT_EQ(QCoro::waitFor(s.update(noEventID, "Sync", at(12, 11), at(12, 12), true, false)), notConnected);
    EXPECT_EQ(QCoro::waitFor(s.remove(noEventID, false)), notConnected);
    EXPECT_EQ(s.passesDone(), passes);
    // The edits are turned down before a request for this calendar is made.
    EXPECT_TRUE(google.requestsTo("/calendar/v3/calendars/work").isEmpty());
}

TEST_F(EditFixture, AGoogleFailureIsGooglesOwnSentence)
{
    signIn({"ada@example.com"});
    google.fail("/calendar/v3/calendars/work/events/ev1", FakeGoogle::googleError(404, "Not Found", "notFound"));
    Store& s = ready();
    const int passes = s.passesDone();
    const CalEvent sync = fromGoogle("ev1", "Sync", at(12, 10), "work", "ada@example.com");
    const std::optional<QString> failure = QCoro::waitFor(s.update(sync, "Sync", at(12, 11), at(12, 12), true, false));
    // Must stop the test on an empty result, because the next line dereferences it.
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith("Google Calendar 404")) << failure->toStdString();
    EXPECT_EQ(s.passesDone(), passes);
}

// --- Answers ----------------------------------------------------------------------------------

TEST_F(EditFixture, AnswersGoToGoogleOrAreHandedToTheDesktop)
{
    signIn({"ada@example.com"});
    // The attendee marked `self` stands for ada's own entry in the guest list, still unanswered,
    // so there is an invitation to decline.
    google.events["work"] = QJsonArray{QJsonObject{
        {"id", "ev1"}, {"summary", "Sync"},
        {"attendees", QJsonArray{QJsonObject{{"email", "ada@example.com"}, {"self", true},
                                             {"responseStatus", "needsAction"}}}}}};
    Store& s = ready();
    const int passes = s.passesDone();
    const CalEvent invite = fromGoogle("ev1", "Sync", at(12, 10), "work", "ada@example.com");

    EXPECT_EQ(QCoro::waitFor(s.answer(invite, "declined")), (Store::AnswerResult{Kind::sent, {}}));
    // A sent answer is remembered under the event's id in the Store, not the bare Google id `ev1`.
    EXPECT_EQ(s.answered().value(invite->id), "declined");
    const auto patches = google.requestsTo("/calendar/v3/calendars/work/events/ev1");
    ASSERT_FALSE(patches.isEmpty());
    EXPECT_EQ(patches.last().method, "PATCH");

    // Not sendable to Google: a system-calendar invitation, an account signed in elsewhere.
    CalEvent system = event("a:x", "Party", at(12, 18));
    CalEvent elsewhere = fromGoogle("ev9", "Lunch", at(12, 12), "work", "eve@example.com");
    for (const CalEvent& e : {system, elsewhere}) {
        const Store::AnswerResult result = QCoro::waitFor(s.answer(e, "accepted"));
        // Handing off is not a failure: the user gets a message saying so, and no answer is
        // recorded because none was sent.
        EXPECT_EQ(result.kind, Kind::handedOff);
        EXPECT_EQ(result.message, SystemCalendar::answerHandOff);
        EXPECT_FALSE(s.answered().contains(e->id));
    }
    // One entry for each event handed over, both empty: the calendar is shown without pointing at
    // a particular folder.
    EXPECT_EQ(sources.shown, (QList<std::optional<QUrl>>{std::nullopt, std::nullopt}));

    // Google refuses: a failure with its sentence, no answer kept.
    google.fail("/calendar/v3/calendars/work/events/ev1", FakeGoogle::googleError(500, "Backend Error", "backendError"));
    const Store::AnswerResult failed = QCoro::waitFor(s.answer(invite, "accepted"));
    EXPECT_EQ(failed.kind, Kind::failed);
    EXPECT_TRUE(failed.message.startsWith("Google Calendar 500")) << failed.message.toStdString();
    // The refused "accepted" must not replace the "declined" that Google took earlier.
    EXPECT_EQ(s.answered().value(invite->id), "declined");
    EXPECT_EQ(s.passesDone(), passes); // answers never refresh
}

// --- Questions before an edit, showing, joining -----------------------------------------------

TEST_F(EditFixture, MoveBlockersAndEditability)
{
    put("mine.ics", "UID:mine-1\nSUMMARY:Planning\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 10)
                        + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 11) + "\n");
    put("allday.ics", "UID:allday-1\nSUMMARY:Holiday\nDTSTART;VALUE=DATE:20260313\nDTEND;VALUE=DATE:20260314\n");
    signIn({"ada@example.com"});
    Store& s = ready();
    const CalEvent planning = stored("Planning");
    CalEvent holiday = stored("Holiday");

    // Id, title and UID are all replaced, so none of them can lead back to the file that is still
    // in the folder.
    CalEvent gone = planning;
    gone.edit().id = "a:vanished";
    gone.edit().title = "Gone";
    gone.edit().iCalUID = "vanished";
    gone.edit().calendarName = "Work";
    CalEvent invite = planning;
    // A guest without `organizerSelf` makes this someone else's meeting. The next event keeps the
    // same guest and sets the flag, which is the only difference between blocked and movable.
    invite.edit().people = {{QString("Boss"), QString("boss@example.com"), false, QString("accepted")}};
    CalEvent ownMeeting = invite;
    ownMeeting.edit().organizerSelf = true;
    CalEvent goneAllDay = holiday;
    goneAllDay.edit().id = "a:vanished-all-day";
    goneAllDay.edit().title = "Gone";
    goneAllDay.edit().iCalUID = "vanished";
    // This local hides the fixture's fake Google of the same name for the rest of the test.
    const CalEvent google = fromGoogle("ev1", "Sync", at(12, 10), "work", "ada@example.com");
    CalEvent googleNoID = google;
    googleNoID.edit().googleEventID.reset();
    CalEvent googleSignedOut = fromGoogle("ev1", "Sync", at(12, 10), "work", "eve@example.com");
    // A name of its own shows that the message takes the calendar's name from the event.
    googleSignedOut.edit().calendarName = "Team";

    struct Case {
        const char* name;
        CalEvent event;
        // Kept apart from `blocker` because an event can be editable and still not movable: an
        // all-day event and someone else's invitation are both.
        bool editable;
        std::optional<QString> blocker;
    };
    // The all-day rule is applied before the others, so an all-day event that is also gone gets
    // that sentence and not the one about its calendar.
    const QList<Case> cases{
        {"own event", planning, true, std::nullopt},
        {"all-day", holiday, true, "Move all-day events in Calendar."},
        {"all-day and gone: the all-day check wins", goneAllDay, false, "Move all-day events in Calendar."},
        {"gone since it was read", gone, false, "Work can't be changed from here."},
        {"someone else's invitation", invite, true, "Only the organizer can move Planning."},
        {"own meeting with guests", ownMeeting, true, std::nullopt},
        {"google", google, true, std::nullopt},
        {"google without event id", googleNoID, false, "Work can't be changed from here."},
        {"google signed out", googleSignedOut, false, "Team can't be changed from here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.canEdit(c.event), c.editable);
        EXPECT_EQ(s.moveBlocker(c.event), c.blocker);
    }
}

TEST_F(EditFixture, OpenElsewhereShowsWhereTheEventLives)
{
    put("mine.ics", "UID:mine-1\nSUMMARY:Planning\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 10)
                        + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 11) + "\n");
    Store& s = ready();
    FakeDesktop desktop;
    QList<QUrl>& opened = desktop.opened;

    CalEvent web = fromGoogle("1", "Sync", at(12, 10), "work", "a");
    web.edit().webLink = "https://calendar.google.com/event?eid=1";
    CalEvent noWeb = web;
    noWeb.edit().webLink.reset();
    CalEvent fileLink = web;
    // The link comes with the event and could be of any scheme. A file address must not reach the
    // desktop, so this event is treated like one without a web page.
    fileLink.edit().webLink = "file:///etc/passwd";
    CalEvent gone = stored("Planning");
    gone.edit().id = "a:vanished";
    gone.edit().title = "Gone";
    gone.edit().iCalUID = "vanished";
    gone.edit().webLink = "https://example.com/x";

    struct Case {
        const char* name;
        CalEvent event;
        // Two layers for three outcomes: an empty outer value means the folder is not asked, a
        // filled outer with an empty inner means it shows every calendar, and a URL inside names
        // one folder. In the table, `std::nullopt` gives the first and `std::optional<QUrl>()` the
        // second.
        std::optional<std::optional<QUrl>> shown; // what the calendar folder shows, if it is asked
        std::optional<QUrl> opened;
    };
    const QList<Case> cases{
        {"system event: its calendar's folder", stored("Planning"),
         std::optional<QUrl>(QUrl::fromLocalFile(root() + "/local/Calendar")), std::nullopt},
        {"google event: its web page", web, std::nullopt, QUrl(*web->webLink)},
        {"no web page: every calendar", noWeb, std::optional<QUrl>(), std::nullopt},
        {"a file link is never opened", fileLink, std::optional<QUrl>(), std::nullopt},
        {"system event gone: its web page", gone, std::nullopt, QUrl("https://example.com/x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied for each case, so what is compared comes from this call alone.
        sources.shown.clear();
        opened.clear();
        s.openElsewhere(c.event);
        // A case expects one entry or an empty list, so showing something twice would fail too.
        EXPECT_EQ(sources.shown, c.shown ? QList<std::optional<QUrl>>{*c.shown} : QList<std::optional<QUrl>>{});
        EXPECT_EQ(opened, c.opened ? QList<QUrl>{*c.opened} : QList<QUrl>{});
    }
}

TEST_F(EditFixture, JoinOpensTheCallAndRemembersIt)
{
    Store& s = ready();
    FakeDesktop desktop;
    QList<QUrl>& opened = desktop.opened;
    CalEvent call = event("a:call", "Call", at(10, 10));
    call.edit().conferenceURL = "https://meet.google.com/abc-defg-hij";
    const CalEvent plain = event("a:plain", "Plain", at(10, 11));

    // Without a call link nothing is opened, and the event must not count as joined.
    s.join(plain);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(s.joined().isEmpty());
    s.join(call);
    s.join(call);
    // Joining again opens the call a second time, for someone who dropped out, while the set still
    // holds the id once.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(s.joined(), QSet<QString>{"a:call"});
}
