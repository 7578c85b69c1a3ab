/*
 * Pins when an event alerts, what the alert says and which of several events wins. Alerts::plan
 * answers for one event, while Alerts::due walks a list and returns the moment to show at a given
 * time, if there is one. Both read the fixture's settings and rhythm, and due also reads its done
 * and joined sets and the travel answer. A test changes that state between checks, so the order of
 * statements inside a test matters. The current time is passed in as an argument, and the events
 * sit around 15:00 on 4 March 2025.
 */
#include "reading/alerts.h"

#include "base/defaults.h"
#include "core/join_engine.h"
#include "core/time_text.h"

#include "events.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

using Kind = Alerts::Plan::Kind;
using TripKind = Travel::Trip::Kind;

// GoogleTest builds a new fixture for each test, so settings and dismissed ids changed in one test
// don't reach the next.
struct AlertsTest : ::testing::Test {
    // Must stay above defaults: members are initialised in declaration order and the settings path
    // is taken from this directory. Destruction runs in reverse, so the directory also outlives
    // the settings object.
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    Rhythm rhythm;
    QSet<QString> done;
    QSet<QString> joined;
    // The travel answer that due gives for any event it asks about. A test that needs a travel
    // time or a failed lookup replaces it before calling due or kindAt.
    Travel::Trip tripForAll = Travel::Trip::of(TripKind::noPlace);
    const Date start = at(2025, 3, 4, 15);

    // The cache is cleared through a static call, so it isn't tied to one fixture. Clearing it
    // first keeps join results from earlier tests out of this one.
    void SetUp() override { JoinEngine::clearCache(); }

    CalEvent call() const
    {
        return EventBuilder(minutes(QStringLiteral("Design review"), start, 60, QStringLiteral("call"))).call();
    }
    CalEvent plain(const QString& id = QStringLiteral("plain")) const
    {
        return minutes(QStringLiteral("Write report"), start, 60, id);
    }
    // The location has two lines. The explanations checked below name the place by its first line
    // alone, "Café Einstein".
    CalEvent atPlace() const
    {
        return placed(minutes(QStringLiteral("Lunch"), start, 60, QStringLiteral("lunch")),
                      QStringLiteral("Café Einstein\nKurfürstenstraße 58, Berlin"));
    }
    Alerts::Plan plan(const CalEvent& event, Date now, const Travel::Trip& trip) const
    {
        return Alerts::plan(event, now, rhythm, trip, defaults);
    }
    // The lambda ignores the event it is given, so a list passed here shares one travel answer.
    // Tests that need different answers per event call plan instead.
    std::optional<Moment> due(Date now, const QList<CalEvent>& events) const
    {
        const Travel::Trip trip = tripForAll;
        return Alerts::due(now, events, rhythm, done, joined, [trip](const CalEvent&) { return trip; }, defaults);
    }
    // Reduces the moment to its kind. An empty result means nothing is due, which is what the
    // EXPECT_FALSE checks rely on; comparing an empty result with a kind fails as a mismatch.
    std::optional<Moment::Kind> kindAt(Date now, const QList<CalEvent>& events) const
    {
        const auto moment = due(now, events);
        return moment ? std::optional(moment->kind) : std::nullopt;
    }
    Date clock(int hour, int minute, int second = 0) const { return at(2025, 3, 4, hour, minute, second); }
};

// Zero and negative leads both read as the start. Whole hours drop the minutes, so 120 gives "2
// hr", while 90 splits into 1 hr 30 min.
TEST_F(AlertsTest, LeadWords)
{
    const std::pair<int, const char*> cases[] = {{-5, "when it starts"}, {0, "when it starts"}, {1, "1 min before"},
                                                 {59, "59 min before"}, {60, "1 hr before"}, {120, "2 hr before"},
                                                 {90, "1 hr 30 min before"}};
    // The loop's minutes hides the event maker of the same name for the length of the loop.
    for (const auto& [minutes, words] : cases)
        EXPECT_EQ(Alerts::lead(minutes), QString::fromUtf8(words));
}

TEST_F(AlertsTest, ACallShowsFromItsLeadUntilAQuarterHourIn)
{
    const QList<CalEvent> events{call()};
    EXPECT_EQ(plan(call(), clock(14, 0), tripForAll).words, u"Alert 1 min before, with a Join button.");
    EXPECT_FALSE(kindAt(clock(14, 58), events));
    // This is 61 seconds before the start, so due opens slightly ahead of the planned minute. The
    // checks place the opening after 14:58:00 and no later than 14:58:59.
    EXPECT_EQ(kindAt(clock(14, 58, 59), events), Moment::Kind::call);
    EXPECT_EQ(kindAt(clock(15, 14), events), Moment::Kind::call);
    // The far end is inclusive: exactly 15 minutes after the start still shows the call.
    EXPECT_EQ(kindAt(clock(15, 15), events), Moment::Kind::call);
    EXPECT_FALSE(kindAt(clock(15, 16), events));
    // Joining is recorded by event id and silences the call even in the middle of its window.
    joined.insert(QStringLiteral("call"));
    EXPECT_FALSE(kindAt(clock(15, 0), events));
}

TEST_F(AlertsTest, ANegativeCallLeadIsTheStartAndCallAlertsCanBeOff)
{
    // A negative lead is treated as zero here, so the planned time is the start itself and not
    // three minutes after it.
    defaults.setValue(QStringLiteral("momentLead"), -3);
    const auto planned = plan(call(), clock(14, 0), tripForAll);
    EXPECT_EQ(planned.kind, Kind::call);
    EXPECT_EQ(planned.at, start);
    EXPECT_EQ(planned.words, u"Alert when it starts, with a Join button.");

    // With call alerts off the plan is none. The call doesn't fall back to an ordinary reminder.
    defaults.setValue(QStringLiteral("startMoment"), false);
    const auto off = plan(call(), clock(14, 0), tripForAll);
    EXPECT_EQ(off.kind, Kind::none);
    EXPECT_EQ(off.words, u"No alert. Alerts before calls are off.");
}

TEST_F(AlertsTest, AReminderShowsFromItsLeadUntilAMinuteAfterTheStart)
{
    const QList<CalEvent> events{plain()};
    EXPECT_EQ(plan(plain(), clock(14, 0), tripForAll).words, u"Alert 10 min before.");
    // With the 10 minute lead the window opens at 14:50 exactly. It closes at 15:01:00, which is
    // already outside, whereas a call's closing time is still inside.
    EXPECT_FALSE(kindAt(clock(14, 49), events));
    EXPECT_EQ(kindAt(clock(14, 50), events), Moment::Kind::soon);
    EXPECT_EQ(kindAt(clock(14, 59), events), Moment::Kind::soon);
    EXPECT_EQ(kindAt(clock(15, 0, 59), events), Moment::Kind::soon);
    EXPECT_FALSE(kindAt(clock(15, 1), events));
    // A dismissed reminder is remembered under the plain event id.
    done.insert(QStringLiteral("plain"));
    EXPECT_FALSE(kindAt(clock(14, 55), events));
}

TEST_F(AlertsTest, LeaveByWithAWarningBefore)
{
    tripForAll = Travel::Trip::known(22, Travel::Mode::drive);
    const QList<CalEvent> events{atPlace()};
    // Travel and the early arrival are both taken off the start: 22 + 5 = 27 minutes before 15:00
    // is 14:33. The warning comes 10 minutes before that, at 14:23.
    const Date leave = clock(14, 33);
    const Date warn = clock(14, 23);

    const auto planned = plan(atPlace(), clock(12, 0), tripForAll);
    EXPECT_EQ(planned.kind, Kind::leave);
    EXPECT_EQ(planned.leaveBy, leave);
    EXPECT_EQ(planned.at, leave);
    EXPECT_EQ(planned.warn, warn);
    EXPECT_EQ(planned.words, QStringLiteral("Alerts at ") + TimeText::full(warn) + QStringLiteral(" and at ")
                                 + TimeText::full(leave) + QStringLiteral(", when it's time to leave."));
    EXPECT_EQ(planned.why, u"22 min drive, arriving 5 min early.");
    // Once the warning has passed only the leave time is named.
    EXPECT_EQ(plan(atPlace(), clock(14, 25), tripForAll).words,
              QStringLiteral("Alert at ") + TimeText::full(leave) + QStringLiteral(", when it's time to leave."));

    // Two alerts share the time before the start: the warning from 14:23, then the leave alert
    // from 14:33 until 15:00, where it stops.
    EXPECT_FALSE(kindAt(clock(14, 22), events));
    EXPECT_EQ(kindAt(clock(14, 23), events), Moment::Kind::warn);
    EXPECT_EQ(kindAt(clock(14, 33), events), Moment::Kind::leave);
    // The warning is dismissed under its own id, made by warnId from the event's id. Using the
    // plain id for both would let a dismissed warning silence the leave alert too.
    done.insert(Alerts::warnId(QStringLiteral("lunch")));
    EXPECT_FALSE(kindAt(clock(14, 25), events));
    EXPECT_EQ(kindAt(clock(14, 33), events), Moment::Kind::leave);
    EXPECT_EQ(kindAt(clock(14, 59), events), Moment::Kind::leave);
    EXPECT_FALSE(kindAt(clock(15, 0), events));
}

TEST_F(AlertsTest, LateLeavingAndTheWordsOfEachMode)
{
    // At 14:50 the leave time of 14:33 has gone, so the explanation gives the arrival if you left
    // now: 14:50 plus 22 minutes is 15:12. The warning is empty because its time has passed as
    // well.
    const auto late = plan(atPlace(), clock(14, 50), Travel::Trip::known(22, Travel::Mode::walk));
    EXPECT_EQ(late.words, u"It's time to leave.");
    EXPECT_FALSE(late.warn);
    EXPECT_EQ(late.why, QStringLiteral("22 min walk, so you'd arrive about ") + TimeText::full(clock(15, 12)) + u'.');

    // A zero here removes the matching part: no early arrival is mentioned, and there is no
    // warning even though noon is well ahead of the leave time.
    defaults.setValue(QStringLiteral("arriveEarly"), 0);
    defaults.setValue(QStringLiteral("leaveWarn"), 0);
    const auto transit = plan(atPlace(), clock(12, 0), Travel::Trip::known(95, Travel::Mode::transit));
    EXPECT_EQ(transit.why, u"1 hr 35 min by transit.");
    EXPECT_FALSE(transit.warn);
}

TEST_F(AlertsTest, WithoutATravelTimeAPlaceFallsBackToAReminder)
{
    // Set to 30 so that a fallback reminder lands at 14:30, away from the 14:50 that an ordinary
    // reminder gives.
    defaults.setValue(QStringLiteral("placeFallback"), 30);
    // The first four answers give no leave time and turn into a reminder. The last keeps the leave
    // kind, since a time may still come. Just the location row asks for location access.
    const struct {
        TripKind trip;
        Kind kind;
        const char* why;
        bool wantsLocation;
    } cases[] = {
        {TripKind::locationOff, Kind::soon, "Location is off, so there's no leave time.", true},
        {TripKind::working, Kind::soon, "Working out the travel time to Café Einstein.", false},
        {TripKind::notFound, Kind::soon, "The map search couldn't find Café Einstein, so there's no leave time.", false},
        {TripKind::noRoute, Kind::soon, "The map found no route there, so there's no leave time.", false},
        {TripKind::notYet, Kind::leave, "The travel time is worked out in the 8 hours before.", false},
    };
    for (const auto& c : cases) {
        const auto planned = plan(atPlace(), clock(8, 0), Travel::Trip::of(c.trip));
        EXPECT_EQ(planned.kind, c.kind);
        EXPECT_EQ(planned.why, QString::fromUtf8(c.why));
        EXPECT_EQ(planned.wantsLocation, c.wantsLocation);
        // The plan carries the travel answer it was built from, so its reader can tell these cases
        // apart.
        EXPECT_EQ(planned.trip, Travel::Trip::of(c.trip));
        if (c.kind == Kind::soon) {
            EXPECT_EQ(planned.at, clock(14, 30));
            EXPECT_EQ(planned.words, u"Alert 30 min before.");
        }
    }
    // The same fallback seen through due: 14:29 is too early and 14:30 shows a reminder.
    tripForAll = Travel::Trip::of(TripKind::notFound);
    EXPECT_EQ(kindAt(clock(14, 30), {atPlace()}), Moment::Kind::soon);
    EXPECT_FALSE(kindAt(clock(14, 29), {atPlace()}));

    // While the travel time is pending there is no moment to show, not even a minute before the
    // start. Plan takes the pending answer as given: the 08:00 row above is seven hours ahead and
    // still gets the eight hour sentence.
    tripForAll = Travel::Trip::of(TripKind::notYet);
    EXPECT_EQ(plan(atPlace(), clock(6, 0), tripForAll).words, u"Tells you when to leave.");
    EXPECT_FALSE(kindAt(clock(14, 59), {atPlace()}));
}

TEST_F(AlertsTest, AlreadyThereIsAPlainReminder)
{
    // Being there already needs no leave time, so the ordinary reminder lead applies: 10 minutes
    // before 15:00.
    const auto there = plan(atPlace(), clock(8, 0), Travel::Trip::of(TripKind::here));
    EXPECT_EQ(there.kind, Kind::soon);
    EXPECT_EQ(there.at, clock(14, 50));
    EXPECT_EQ(there.why, u"You're already there.");
    // For reminders -1 means no alert, unlike the call lead, where a negative number means the
    // start.
    defaults.setValue(QStringLiteral("soonLead"), -1);
    const auto off = plan(atPlace(), clock(8, 0), Travel::Trip::of(TripKind::here));
    EXPECT_EQ(off.kind, Kind::none);
    EXPECT_EQ(off.words, u"No alert. You're already there.");
    // The none plan doesn't keep the travel answer it was given; its trip reads noPlace.
    EXPECT_EQ(off.trip, Travel::Trip::of(TripKind::noPlace));
}

TEST_F(AlertsTest, APlaceIgnoredByTravelGoesOnToTheOtherRules)
{
    // Travel being off and the leaveBy setting being false have the same effect: the place is
    // passed over and the event gets an ordinary reminder, even with a known 22 minute drive.
    const auto off = plan(atPlace(), clock(8, 0), Travel::Trip::of(TripKind::off));
    EXPECT_EQ(off.kind, Kind::soon);
    EXPECT_EQ(off.at, clock(14, 50));
    defaults.setValue(QStringLiteral("leaveBy"), false);
    EXPECT_EQ(plan(atPlace(), clock(8, 0), Travel::Trip::known(22, Travel::Mode::drive)).kind, Kind::soon);
}

TEST_F(AlertsTest, EventsWithoutAnAlertSayWhy)
{
    // Each event differs from the plain one in a single respect, so the words can be traced to
    // that respect.
    CalEvent declined = plain();
    declined.edit().myResponse = QStringLiteral("declined");
    CalEvent allDay = plain();
    allDay.edit().isAllDay = true;
    CalEvent quiet = plain();
    quiet.edit().calendarID = QStringLiteral("a:family");
    quiet.edit().calendarName = QStringLiteral("Family");
    // Quiet calendars are matched by calendar id, while the sentence shown to the user takes the
    // calendar's name.
    defaults.setValue(Alerts::quietCalendarsKey, QJsonArray{QStringLiteral("a:family")});

    EXPECT_EQ(plan(declined, clock(8, 0), tripForAll).words, u"No alert. You said no.");
    EXPECT_EQ(plan(allDay, clock(8, 0), tripForAll).words, u"No alert for all-day events.");
    const auto silent = plan(quiet, clock(8, 0), tripForAll);
    EXPECT_EQ(silent.kind, Kind::none);
    EXPECT_EQ(silent.words, u"No alert. Alerts from Family are off.");
    EXPECT_EQ(silent.why, u"Settings › Alerts turns them back on.");

    // Set last, because from here on even an otherwise ordinary event has no reminder.
    defaults.setValue(QStringLiteral("soonLead"), -1);
    EXPECT_EQ(plan(plain(), clock(8, 0), tripForAll).words, u"No alert. Reminders are off in Settings.");
}

TEST_F(AlertsTest, RoutineBlocksStayQuietUnlessAsked)
{
    // The rhythm holds the title in lower case and still matches "Write report".
    rhythm = Rhythm({}, {{QStringLiteral("write report"), true}});
    const auto quiet = plan(plain(), clock(8, 0), tripForAll);
    EXPECT_EQ(quiet.words, u"No alert. It's one of your routine blocks.");
    EXPECT_EQ(quiet.why, u"Settings › Alerts can turn these on.");
    // One guest is enough to stop the block counting as routine. The setting below brings back the
    // reminder without changing the event.
    EXPECT_EQ(plan(withGuests(plain(), 1), clock(8, 0), tripForAll).kind, Kind::soon);
    defaults.setValue(QStringLiteral("remindRoutine"), true);
    EXPECT_EQ(plan(plain(), clock(8, 0), tripForAll).kind, Kind::soon);
}

TEST_F(AlertsTest, TheCallWinsThenTheEarlierStart)
{
    const CalEvent early = minutes(QStringLiteral("Early"), clock(14, 58), 30, QStringLiteral("early"));
    // Both start at 15:00 and both are due at 14:59. The call is listed second and still wins, so
    // the kind is weighed before list order.
    const auto both = due(clock(14, 59), {plain(), call()});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->event->id, u"call");
    ASSERT_TRUE(both->plan);
    EXPECT_EQ(both->plan->kind, Kind::call);
    // Among reminders the earlier start wins, 14:58 over 15:00, although it is listed second. With
    // equal starts the first in the list is kept.
    EXPECT_EQ(due(clock(14, 55), {plain(), early})->event->id, u"early");
    EXPECT_EQ(due(clock(14, 55), {plain(), plain(QStringLiteral("twin"))})->event->id, u"plain");
}

TEST_F(AlertsTest, OnlyEventsFromAQuarterHourAgoToTwelveHoursAheadAreLookedAt)
{
    // 720 minutes is 43200 seconds, so the lead itself would open exactly at the outer limit.
    // Nothing shows there and the reminder appears one second later, which leaves the limit
    // outside the range.
    defaults.setValue(QStringLiteral("soonLead"), 720);
    EXPECT_FALSE(kindAt(start - 43200, {plain()}));
    EXPECT_EQ(kindAt(start - 43199, {plain()}), Moment::Kind::soon);
    // The limit in the past is inclusive: 900 seconds after the start still counts and 901
    // doesn't.
    EXPECT_EQ(kindAt(call()->start + 900, {call()}), Moment::Kind::call);
    EXPECT_FALSE(kindAt(call()->start + 901, {call()}));
}

} // namespace

// Directions are refused for a call, for an event without a place and for someone already there. A
// moment without a plan still offers them, so a missing plan must not be read as a refusal.
TEST_F(AlertsTest, DirectionsAreOfferedForAPlaceTheUserIsNotAt)
{
    // The moment's kind is set by hand and needn't agree with the plan's, which lets a row vary
    // one without the other.
    const auto withTrip = [this](Moment::Kind kind, const CalEvent& event, TripKind trip) {
        return Moment{kind, event, plan(event, clock(8, 0), Travel::Trip::of(trip))};
    };
    CalEvent callAtPlace = call();
    // With a location added, the missing offer in the call row can't be put down to a missing
    // place.
    callAtPlace.edit().location = atPlace()->location;
    const struct {
        const char* name;
        Moment moment;
        bool offers;
    } rows[] = {
        {"a reminder for a place", withTrip(Moment::Kind::soon, atPlace(), TripKind::notFound), true},
        {"a leave moment", withTrip(Moment::Kind::leave, atPlace(), TripKind::noPlace), true},
        {"no plan at all", Moment{Moment::Kind::soon, atPlace(), std::nullopt}, true},
        {"already there", withTrip(Moment::Kind::soon, atPlace(), TripKind::here), false},
        {"a call, even at a place", withTrip(Moment::Kind::call, callAtPlace, TripKind::noPlace), false},
        {"no place", withTrip(Moment::Kind::soon, plain(), TripKind::noPlace), false},
    };
    for (const auto& row : rows) {
        // Adds the row's name to a failure, since the checks in the loop share one line.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Alerts::offersDirections(row.moment), row.offers);
    }
}
