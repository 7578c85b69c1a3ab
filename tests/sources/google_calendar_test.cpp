/*
 * Runs the GoogleCalendar functions through a real session against FakeGoogle, and checks both
 * what they return and what they asked for. A test fills google's lists or injects faults, waits
 * for a call with awaited and compares the outcome's value or its error text. Paths, queries and
 * bodies are then taken from google's request log. Writes really change the fake's lists, so the
 * order of calls within a test matters. The last two tests need no server: they cover the naming
 * of failures and the parsing of dates.
 */
#include "google_fixture.h"

#include "base/day_calendar.h"
#include "sources/google_calendar.h"
#include "sources/google_errors.h"
#include "sources/google_session.h"

#include <QJsonDocument>

namespace {

using GoogleCalendar::Calendar;

// The id holds a dot, a dash and an @, which makes the escaping of ids visible in the paths.
const QString work = QStringLiteral("ada.lovelace-1@group.calendar.google.com");
const QString eventsPrefix = QStringLiteral("/calendar/v3/calendars/");

QJsonObject object(const char* json)
{
    // Text that does not parse gives an empty object, so a typo in a test's JSON shows up as
    // missing fields, not as a parse error.
    return QJsonDocument::fromJson(json).object();
}

Date utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

// The id doubles as the summary. The times go in as written, and the offset in their text decides
// the instant, not the zone named beside it.
QJsonObject timed(const QString& id, const QString& start, const QString& end)
{
    return {{"id", id}, {"status", "confirmed"}, {"summary", id},
            {"start", QJsonObject{{"dateTime", start}, {"timeZone", "Europe/Berlin"}}},
            {"end", QJsonObject{{"dateTime", end}, {"timeZone", "Europe/Berlin"}}}};
}

class GoogleCalendarTest : public GoogleFixture {
protected:
    // The session takes the account's address from the fake, so both sides agree on who the user
    // is.
    GoogleCalendarTest() : session(oauth, google.email, signedIn()) {}

    // Reads March 2024 in UTC. A failed call is reported with its error text and gives an empty
    // list, so the test can continue without touching a missing value.
    QList<CalEvent> read(const Calendar& calendar)
    {
        const Outcome<QList<CalEvent>> outcome =
            awaited(GoogleCalendar::events(session, calendar, utc(2024, 3, 1), utc(2024, 4, 1)));
        EXPECT_TRUE(outcome.value) << outcome.errorText().toStdString();
        return outcome.value.value_or(QList<CalEvent>());
    }

    GoogleSession session;
};

} // namespace

TEST_F(GoogleCalendarTest, CalendarListFollowsPagesAndKeepsWhatTheUserSees)
{
    // Six entries at three a page make two requests.
    google.calendarPageSize = 3;
    google.calendarList = QJsonArray{
        object(R"({"id":"ada@example.com","summary":"Ada","primary":true,"selected":false})"),
        object(R"({"id":"hidden@x","summary":"Hidden","primary":true,"hidden":true})"),
        object(R"({"id":"off@x","summary":"Off","selected":false})"),
        object(R"({"summary":"No id"})"),
        object(R"({"id":"team@x","summary":"Team","summaryOverride":"My team","selected":"yes"})"),
        object(R"({"id":"bare@x","primary":"true"})"),
    };
    const Outcome<QList<Calendar>> outcome = awaited(GoogleCalendar::calendars(session));
    ASSERT_TRUE(outcome.value) << outcome.errorText().toStdString();
    // Being unselected drops "off@x" but not the primary calendar, while hidden drops even a
    // primary one. An entry without an id is skipped. Values of the wrong type count as absent:
    // "selected":"yes" does not hide the team calendar and "primary":"true" does not make one
    // primary. The name is the override, then the summary, then the id.
    EXPECT_EQ(*outcome.value, (QList<Calendar>{{"ada@example.com", "Ada", true},
                                               {"team@x", "My team", false},
                                               {"bare@x", "bare@x", false}}));
    const auto asked = google.requestsTo(QStringLiteral("/calendar/v3/users/me/calendarList"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].url.query(), QStringLiteral("minAccessRole=reader"));
    // The second request repeats the first query and adds the token, which is the index the fake
    // gave for its next page.
    EXPECT_EQ(asked[1].url.query(), QStringLiteral("minAccessRole=reader&pageToken=3"));
}

TEST_F(GoogleCalendarTest, ACalendarListThatIsNotTheListFailsTheAccount)
{
    // The list is missing, its entries are no objects, the top level is an array, or the body is
    // no JSON. Each fails the whole call, unlike an entry without an id, which is just skipped.
    for (const QByteArray& body : {QByteArray(R"({"kind":"calendar#calendarList"})"),
                                   QByteArray(R"({"items":[1,2]})"), QByteArray("[]"),
                                   QByteArray("<html>")}) {
        // The fault mechanism serves here to send a successful status with the wrong body. Each
        // fault is used up by its one request, so the rounds do not disturb each other.
        google.fail(QStringLiteral("/calendar/v3/users"), {200, body});
        EXPECT_EQ(awaited(GoogleCalendar::calendars(session)).errorText(),
                  QStringLiteral("The data couldn't be read because it isn't in the correct format."))
            << body.constData();
    }
}

TEST_F(GoogleCalendarTest, EventsAreReadPageByPageIntoCalendarEvents)
{
    // Seven events are stored, but "later" starts in May and the fake leaves it out.
    google.eventPageSize = 2;
    google.events.insert(work, QJsonArray{
        object(R"({"id":"meet","status":"confirmed","summary":"Design review",
            "htmlLink":"https://www.google.com/calendar/event?eid=bWVldA","iCalUID":"meet@google.com",
            "location":"Room 4","description":"Agenda","hangoutLink":"https://meet.google.com/abc-defg-hij",
            "start":{"dateTime":"2024-03-04T10:00:00+01:00","timeZone":"Europe/Berlin"},
            "end":{"dateTime":"2024-03-04T11:00:00.500+01:00"},
            "organizer":{"email":"bob@example.com","self":false},
            "attendees":[
              {"email":"room@resource.calendar.google.com","displayName":"Room 4","resource":true,"self":true,"responseStatus":"accepted"},
              {"email":"bob@example.com","displayName":"Bob","organizer":true,"responseStatus":"accepted"},
              {"email":"ada@example.com","self":true,"responseStatus":"tentative"}],
            "conferenceData":{"entryPoints":[
              {"entryPointType":"video","label":"meet.google.com/abc"},
              {"entryPointType":"video","uri":"https://meet.google.com/second"},
              {"entryPointType":"phone","uri":"tel:+49-30-1234","pin":"987654"},
              {"entryPointType":"phone","uri":"tel:+1-555"}]}})"),
        object(R"({"id":"holiday","summary":"Holiday","start":{"date":"2024-03-10"},"end":{"date":"2024-03-11"},
            "organizer":{"email":"ada@example.com","self":true}})"),
        object(R"({"id":"standup_20240305T080000Z","summary":"Standup","recurringEventId":"standup",
            "originalStartTime":{"dateTime":"2024-03-05T09:00:00+01:00"},
            "start":{"dateTime":"2024-03-05T08:00:00Z"},"end":{"dateTime":"2024-03-05T08:15:00Z"}})"),
        object(R"({"id":"gone","status":"cancelled","start":{"dateTime":"2024-03-06T08:00:00Z"}})"),
        object(R"({"id":"open","start":{"dateTime":"2024-03-07T08:00:00Z"}})"),
        object(R"({"id":"floating","summary":"Floating","start":{"dateTime":"2024-03-08T08:00:00"}})"),
        object(R"({"id":"later","summary":"","start":{"dateTime":"2024-05-01T08:00:00Z"}})"),
    });
    const QList<CalEvent> events = read({work, QStringLiteral("Work"), false});

    QStringList ids;
    for (const CalEvent& event : events)
        ids.append(event->id);
    // Ids are made of "g:", the account and Google's id, so the same event read through two
    // accounts stays distinct. "gone" is dropped because it is cancelled, and "floating" because
    // its start has no offset and names no certain instant.
    EXPECT_EQ(ids, (QStringList{"g:ada@example.com:meet", "g:ada@example.com:holiday",
                                "g:ada@example.com:standup_20240305T080000Z", "g:ada@example.com:open"}));
    ASSERT_EQ(events.size(), 4);

    const CalEvent& meet = events[0];
    EXPECT_EQ(meet->title, QStringLiteral("Design review"));
    // 10:00 at +01:00 is 09:00 UTC.
    EXPECT_EQ(meet->start, utc(2024, 3, 4, 9));
    // The half second in the end time must survive.
    EXPECT_EQ(meet->end, utc(2024, 3, 4, 10) + 0.5);
    EXPECT_FALSE(meet->isAllDay);
    EXPECT_EQ(meet->source, CalEvent::Source::google);
    EXPECT_EQ(meet->account, QStringLiteral("ada@example.com"));
    EXPECT_EQ(meet->calendarID, QStringLiteral("g:") + work);
    EXPECT_EQ(meet->calendarName, QStringLiteral("Work"));
    EXPECT_EQ(meet->location, QStringLiteral("Room 4"));
    EXPECT_EQ(meet->notes, QStringLiteral("Agenda"));
    // The hangout link becomes the event's url, while the link to Google's own page is kept apart
    // as webLink.
    EXPECT_EQ(meet->url, QStringLiteral("https://meet.google.com/abc-defg-hij"));
    EXPECT_EQ(meet->webLink, QStringLiteral("https://www.google.com/calendar/event?eid=bWVldA"));
    EXPECT_EQ(meet->iCalUID, QStringLiteral("meet@google.com"));
    EXPECT_EQ(meet->googleEventID, QStringLiteral("meet"));
    ASSERT_EQ(meet->people.size(), 2); // the room is no person, and cannot be the user
    EXPECT_EQ(meet->people[0], (CalEvent::Person{"Bob", "bob@example.com", false, "accepted"}));
    // A guest without a display name has no name; the address is not put in its place.
    EXPECT_EQ(meet->people[1], (CalEvent::Person{std::nullopt, "ada@example.com", true, "tentative"}));
    // The answer comes from the attendee marked self who is no resource. The room is marked self
    // as well and says "accepted", so taking the first self entry would give the wrong answer.
    EXPECT_EQ(meet->myResponse, QStringLiteral("tentative"));
    EXPECT_FALSE(meet->organizerSelf);
    EXPECT_EQ(meet->conferenceURL, std::nullopt); // the first video entry decides, uri or not
    // The first phone entry, then two commas, which dialers treat as pauses, then the pin and a
    // hash.
    EXPECT_EQ(meet->dialIn, QStringLiteral("tel:+49-30-1234,,987654#"));
    EXPECT_EQ(meet->repeats, false);
    EXPECT_FALSE(meet->isReminder);

    const CalEvent& holiday = events[1];
    // All-day dates become midnights of the current day calendar, not of UTC. The end date is
    // taken as given, so a one-day event runs from the 10th to the 11th.
    const DayCalendar berlin = DayCalendar::current();
    EXPECT_TRUE(holiday->isAllDay);
    EXPECT_EQ(holiday->start, berlin.date(2024, 3, 10));
    EXPECT_EQ(holiday->end, berlin.date(2024, 3, 11));
    EXPECT_TRUE(holiday->organizerSelf);
    EXPECT_EQ(holiday->myResponse, std::nullopt);

    // A recurringEventId is enough to mark an event as repeating.
    EXPECT_EQ(events[2]->repeats, true);
    EXPECT_EQ(events[3]->title, QStringLiteral("(No title)"));
    // Without an end an event lasts half an hour, 1800 seconds.
    EXPECT_EQ(events[3]->end, events[3]->start + 1800);

    const auto asked = google.requestsTo(eventsPrefix);
    ASSERT_EQ(asked.size(), 3); // six events in the window, two a page
    // The @ of the calendar id arrives escaped, so the id is one path segment.
    EXPECT_TRUE(asked[0].url.toEncoded().startsWith(
        "/calendar/v3/calendars/ada.lovelace-1%40group.calendar.google.com/events?"));
    // Compared as text, so the order of the parameters and the form of the dates count as well.
    EXPECT_EQ(asked[0].url.query(), QStringLiteral("timeMin=2024-03-01T00:00:00Z&timeMax=2024-04-01T00:00:00Z"
                                                   "&singleEvents=true&orderBy=startTime&maxResults=2500"));
    EXPECT_TRUE(asked[1].url.query().endsWith(QStringLiteral("&maxResults=2500&pageToken=2")));
}

TEST_F(GoogleCalendarTest, ListingStopsAfterTwentyPagesAndAFailedPageLosesThemAll)
{
    // One event a page turns the number of events read into the number of pages. Of 25 events the
    // first 20 come back, and the rest are left out without an error.
    google.eventPageSize = 1;
    QJsonArray many;
    // The day is padded to two digits: day 5 becomes "05", which the ISO date needs.
    for (int day = 1; day <= 25; ++day)
        many.append(timed(QStringLiteral("e%1").arg(day), QStringLiteral("2024-03-%1T08:00:00Z").arg(day, 2, 10, QLatin1Char('0')),
                          QStringLiteral("2024-03-%1T09:00:00Z").arg(day, 2, 10, QLatin1Char('0'))));
    google.events.insert(QStringLiteral("primary"), many);
    const Calendar primary{QStringLiteral("primary"), QStringLiteral("Ada"), true};
    EXPECT_EQ(read(primary).size(), 20);
    EXPECT_EQ(google.requestsTo(eventsPrefix).size(), 20);

    // Lets two pages through and fails the third once. A client that tried again would succeed, so
    // the error below also shows that this refusal is not retried.
    google.fail(eventsPrefix, FakeGoogle::googleError(403, QStringLiteral("Rate Limit Exceeded"),
                                                      QStringLiteral("rateLimitExceeded")), 1, 2);
    const Outcome<QList<CalEvent>> failed =
        awaited(GoogleCalendar::events(session, primary, utc(2024, 3, 1), utc(2024, 4, 1)));
    // The two pages already read are not handed out as a partial result.
    EXPECT_FALSE(failed.value);
    EXPECT_EQ(failed.errorText(), QStringLiteral("Google Calendar 403: Rate Limit Exceeded"));
}

TEST_F(GoogleCalendarTest, EventPathEncodesEachIdAsOneSegment)
{
    const QString root = google.base() + QStringLiteral("/calendar/v3/calendars/");
    // Dots and dashes are escaped too, not just the @, while the underscore in the event id stays.
    const QString encoded = QStringLiteral("ada%2Elovelace%2D1%40group%2Ecalendar%2Egoogle%2Ecom");
    // The "g:" that marks calendar ids inside the program is taken off before the path is built.
    // An id without it works the same way, as the next check shows.
    EXPECT_EQ(GoogleCalendar::eventPath(session, QStringLiteral("g:") + work, QStringLiteral("abc_20240310T070000Z")),
              root + encoded + QStringLiteral("/events/abc_20240310T070000Z"));
    // The slash and the question mark must be escaped, or the id would start a new segment and a
    // query.
    EXPECT_EQ(GoogleCalendar::eventPath(session, work, QStringLiteral("a/b?c")),
              root + encoded + QStringLiteral("/events/a%2Fb%3Fc"));
}

// The call has three kinds of result: a date, an empty value for an event that is gone, and an
// error when the question could not be answered.
TEST_F(GoogleCalendarTest, StartTellsMovedFromGone)
{
    google.events.insert(work, QJsonArray{
        timed(QStringLiteral("moved"), QStringLiteral("2024-03-04T10:30:00.250+01:00"), QStringLiteral("2024-03-04T11:00:00+01:00")),
        object(R"({"id":"cancelled","status":"cancelled","start":{"dateTime":"2024-03-04T10:00:00Z"}})"),
        object(R"({"id":"allday","start":{"date":"2024-03-04"},"end":{"date":"2024-03-05"}})"),
    });
    // The fifth look-up finds the event gone for good, the sixth is refused.
    google.fail(eventsPrefix, FakeGoogle::googleError(410, QStringLiteral("Resource has been deleted"),
                                                      QStringLiteral("deleted")), 1, 4);
    google.fail(eventsPrefix, FakeGoogle::googleError(403, QStringLiteral("Forbidden"),
                                                      QStringLiteral("forbidden")), 1, 5);
    const auto start = [&](const char* id) {
        return awaited(GoogleCalendar::start(session, QStringLiteral("g:") + work, QString::fromLatin1(id)));
    };
    const auto found = [&](const char* id) {
        const Outcome<std::optional<Date>> outcome = start(id);
        EXPECT_TRUE(outcome.value) << id << ": " << outcome.errorText().toStdString();
        // A failed call gives Date(-1), so it cannot pass for the empty value that means gone.
        return outcome.value.value_or(Date(-1));
    };
    // 10:30 at +01:00 is 09:30 UTC, and the quarter second is kept.
    EXPECT_EQ(found("moved"), utc(2024, 3, 4, 9, 30) + 0.25);
    EXPECT_EQ(found("cancelled"), std::nullopt);
    // The event still exists but has no time of day. distantPast tells that apart from gone and
    // equals no real start.
    EXPECT_EQ(found("allday"), Date::distantPast());
    EXPECT_EQ(found("missing"), std::nullopt); // 404
    EXPECT_EQ(found("allday"), std::nullopt); // 410
    // 404 and 410 mean gone, but a refusal says nothing about the event and has to stay an error.
    EXPECT_EQ(start("moved").errorText(), QStringLiteral("Google Calendar 403: Forbidden"));
}

TEST_F(GoogleCalendarTest, AnswerSetsEverySelfEntryOrAddsTheAccount)
{
    google.events.insert(work, QJsonArray{
        object(R"({"id":"twice","summary":"Kept","attendees":[
            {"email":"ada@example.com","self":true,"responseStatus":"needsAction","comment":"hi"},
            {"email":"bob@example.com","responseStatus":"accepted"},
            {"email":"ada.alias@example.com","self":true}]})"),
        object(R"({"id":"group","attendees":[{"email":"team@example.com"}]})"),
        object(R"({"id":"solo","summary":"Solo"})"),
    });
    ASSERT_TRUE(awaited(GoogleCalendar::respond(session, QStringLiteral("g:") + work, QStringLiteral("twice"),
                                                QStringLiteral("accepted"))).value);
    // The answer takes a look-up first, since the guest list must be known before it can be sent
    // back, so the PATCH is the last request in the log.
    const FakeGoogle::Request patch = google.requests.last();
    EXPECT_EQ(patch.method, "PATCH");
    EXPECT_EQ(patch.url.query(), QStringLiteral("sendUpdates=all"));
    // The full list goes back because a PATCH replaces arrays whole; a guest left out would be
    // lost. Both entries marked self get the answer, one of which had none before, and fields such
    // as "comment" survive. The summary is not sent and so stays as it was.
    EXPECT_EQ(QJsonDocument::fromJson(patch.body).object(), object(R"({"attendees":[
            {"email":"ada@example.com","self":true,"responseStatus":"accepted","comment":"hi"},
            {"email":"bob@example.com","responseStatus":"accepted"},
            {"email":"ada.alias@example.com","self":true,"responseStatus":"accepted"}]})"));

    // No entry is marked self, so the account's own address is added after the existing guests.
    ASSERT_TRUE(awaited(GoogleCalendar::respond(session, work, QStringLiteral("group"), QStringLiteral("declined"))).value);
    EXPECT_EQ(QJsonDocument::fromJson(google.requests.last().body).object(), object(R"({"attendees":[
            {"email":"team@example.com"},{"email":"ada@example.com","responseStatus":"declined"}]})"));

    EXPECT_EQ(awaited(GoogleCalendar::respond(session, work, QStringLiteral("solo"), QStringLiteral("accepted"))).errorText(),
              QStringLiteral("That invite has no guest list."));
    // The same session tokens but no address. The answer stored just before added an entry without
    // a self mark, so there is still no entry to change, and now no address to add either.
    GoogleSession addressless(oauth, QString(), session.tokens());
    EXPECT_EQ(awaited(GoogleCalendar::respond(addressless, work, QStringLiteral("group"), QStringLiteral("accepted"))).errorText(),
              QStringLiteral("Answer this one in Google Calendar: you were invited through a group."));
}

TEST_F(GoogleCalendarTest, RemoveTellsTheGuestsAndAGoneEventIsAnError)
{
    google.events.insert(work, QJsonArray{timed(QStringLiteral("lunch"), QStringLiteral("2024-03-04T12:00:00Z"),
                                                QStringLiteral("2024-03-04T13:00:00Z"))});
    ASSERT_TRUE(awaited(GoogleCalendar::remove(session, QStringLiteral("g:") + work, QStringLiteral("lunch"))).value);
    EXPECT_EQ(google.requests.last().method, "DELETE");
    EXPECT_EQ(google.requests.last().url.query(), QStringLiteral("sendUpdates=all"));
    // The fake keeps a deleted event as cancelled and answers 410. Where the start look-up reads
    // that as gone, removal reports it.
    EXPECT_EQ(awaited(GoogleCalendar::remove(session, work, QStringLiteral("lunch"))).errorText(),
              QStringLiteral("Google Calendar 410: Resource has been deleted"));
    EXPECT_EQ(awaited(GoogleCalendar::remove(session, work, QStringLiteral("never"))).errorText(),
              QStringLiteral("Google Calendar 404: Not Found"));
}

TEST_F(GoogleCalendarTest, InsertAndPatchWriteTimedEventsAtTheCalendarsOwnAddress)
{
    const QString events = QStringLiteral("/calendar/v3/calendars/ada.lovelace-1%40group.calendar.google.com/events");
    const GoogleCalendar::Draft draft{QStringLiteral("Lunch"), utc(2024, 3, 4, 12), utc(2024, 3, 4, 13, 30),
                                      QStringLiteral("Canteen"), QStringLiteral("Bring cake")};
    // The fake makes the calendar's list on the first insertion, so nothing has to be set up
    // before.
    ASSERT_TRUE(awaited(GoogleCalendar::insert(session, QStringLiteral("g:") + work, draft)).value);
    const FakeGoogle::Request inserted = google.requests.last();
    EXPECT_EQ(inserted.method, "POST");
    EXPECT_EQ(inserted.url.path(QUrl::FullyEncoded), events);
    // Compares the whole body, so an extra field would fail as well. Times are written in UTC with
    // a Z.
    EXPECT_EQ(QJsonDocument::fromJson(inserted.body).object(),
              object(R"({"summary": "Lunch", "start": {"dateTime": "2024-03-04T12:00:00Z"},
                         "end": {"dateTime": "2024-03-04T13:30:00Z"}, "location": "Canteen",
                         "description": "Bring cake"})"));

    // Replaces the list that the insertion above created, so "lunch" is the one event to patch.
    google.events.insert(work, QJsonArray{timed(QStringLiteral("lunch"), QStringLiteral("2024-03-04T12:00:00Z"),
                                                QStringLiteral("2024-03-04T13:00:00Z"))});
    // Both rounds patch the same event. Telling the guests changes the query and leaves the body
    // the same.
    for (const bool tellGuests : {true, false}) {
        SCOPED_TRACE(tellGuests);
        ASSERT_TRUE(awaited(GoogleCalendar::patch(session, work, QStringLiteral("lunch"), QStringLiteral("Late lunch"),
                                                  utc(2024, 3, 4, 13), utc(2024, 3, 4, 14), tellGuests))
                        .value);
        const FakeGoogle::Request patched = google.requests.last();
        EXPECT_EQ(patched.method, "PATCH");
        EXPECT_EQ(patched.url.path(QUrl::FullyEncoded), events + QStringLiteral("/lunch"));
        EXPECT_EQ(patched.url.query(), tellGuests ? QStringLiteral("sendUpdates=all") : QStringLiteral("sendUpdates=none"));
        // Location and description are not in the body, so patching leaves them unchanged.
        EXPECT_EQ(QJsonDocument::fromJson(patched.body).object(),
                  object(R"({"summary": "Late lunch", "start": {"dateTime": "2024-03-04T13:00:00Z"},
                             "end": {"dateTime": "2024-03-04T14:00:00Z"}})"));
    }
}

TEST(GoogleErrorsTest, KindsNameTheFailureAndNoErrorIsAnError)
{
    EXPECT_EQ(GoogleErrors::kind(std::make_exception_ptr(GoogleSignInExpired())), "sign-in expired");
    EXPECT_TRUE(GoogleErrors::signInExpired(std::make_exception_ptr(GoogleSignInExpired())));
    // A plain 401 from the server is a failed request, not an expired sign-in; the two are told
    // apart by exception type.
    EXPECT_FALSE(GoogleErrors::signInExpired(std::make_exception_ptr(GoogleHTTPError(401, "{}", "Unauthorized"))));
    // A null exception pointer must not be rethrown, so it gets the general name.
    EXPECT_EQ(GoogleErrors::kind(nullptr), "error");
    EXPECT_FALSE(GoogleErrors::signInExpired(nullptr));
}

TEST(GoogleCalendarDates, InternetDatesNeedAnOffset)
{
    // The first three rows are the same instant, 07:00 UTC, written with different offsets.
    // Without an offset the text could mean a different instant in each zone and is refused.
    // February 30 is refused too, not moved on into March.
    const struct {
        const char* text;
        std::optional<Date> date;
    } rows[] = {
        {"2024-03-10T07:00:00Z", utc(2024, 3, 10, 7)},
        {"2024-03-10T08:00:00+01:00", utc(2024, 3, 10, 7)},
        {"2024-03-10T02:00:00-05:00", utc(2024, 3, 10, 7)},
        {"2024-03-10T07:00:00.123456Z", utc(2024, 3, 10, 7) + 0.123456},
        {"2024-03-10T07:00:00", std::nullopt},
        {"2024-03-10", std::nullopt},
        {"2024-02-30T07:00:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        const auto date = GoogleCalendar::internetDate(QString::fromLatin1(row.text));
        // Stops here when the two disagree, so the comparison below never reads an expected date
        // that is empty.
        ASSERT_EQ(date.has_value(), row.date.has_value()) << row.text;
        if (date) {
            // Fractions such as 0.123456 have no exact binary form, so the comparison allows a
            // microsecond.
            EXPECT_NEAR(date->secondsSinceReference(), row.date->secondsSinceReference(), 1e-6) << row.text;
        }
    }
}
