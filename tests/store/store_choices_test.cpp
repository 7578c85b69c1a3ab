/*
 * Sets choices on a Store and checks them twice: in what the Store answers and in what lands in
 * `defaults`. Sources and defaults are filled first, then make() builds the Store, and pass()
 * loads the events where a test needs them. The last test reads the same state through
 * DayModel::live and lays a Horizon out from it, which separates the values copied when the model
 * is made from those still asked of the Store.
 */
#include "store_fixture.h"

#include "reading/day_model.h"
#include "reading/horizon.h"
#include "widget/shared/widget_snapshot.h"

#include <QFileInfo>

#include <QSignalSpy>

#include <qcoro/qcorotimer.h>

#include <chrono>

using namespace std::chrono_literals;

using ChoicesTest = StoreFixture;

TEST_F(ChoicesTest, RoutineChoicesAreKeyedByTheTrimmedLowerCaseTitle)
{
    Store& s = make();
    QSignalSpy published(&s, &Store::routineChoicesChanged);
    // Trimmed and lower-cased, "  GYM \n" becomes "gym", so two events with different ids and days
    // share one entry and the later false replaces the earlier true.
    const CalEvent loud = event("a:1", "  GYM \n", at(10, 7));
    const CalEvent quiet = event("a:2", "gym", at(11, 7));

    s.setRoutine(loud, true);
    EXPECT_TRUE(s.rhythm().isUsual(quiet));
    s.setRoutine(quiet, false);
    EXPECT_FALSE(s.rhythm().isUsual(loud));
    EXPECT_EQ(s.routineChoices(), (QHash<QString, bool>{{"gym", false}}));
    EXPECT_EQ(defaults.dictionary("routineChoices"), (QJsonObject{{"gym", false}}));

    // Removing a choice that is not there changes nothing, but is still published and logged.
    s.setRoutine(event("a:3", "Yoga", at(12, 7)), std::nullopt);
    EXPECT_EQ(s.routineChoices(), (QHash<QString, bool>{{"gym", false}}));
    EXPECT_EQ(published.size(), 3);
    EXPECT_EQ(logLines(), (QStringList{"routine choice: true", "routine choice: false", "routine choice: guess"}));
}

TEST_F(ChoicesTest, AChosenShapeIsStoredAndWinsOverTheHandedOutOne)
{
    sources.systemCalendars = {{"work", "Work", "Local"}};
    sources.systemEvents = {event("a:1", "Planning", at(10, 12))};
    Store& s = make();
    pass();
    // The source's calendar `work` is `a:work` in the Store, and the chosen shape is stored under
    // that key.
    ASSERT_TRUE(s.calendarInks().contains("a:work"));
    // Whatever snapshot exists by now is removed, so the file found below can only come from
    // setShape().
    QFile::remove(WidgetSnapshot::filePath());
    s.setShape("a:work", CalendarShape::square);
    EXPECT_EQ(defaults.dictionary("calendarShapesChosen"), (QJsonObject{{"a:work", 1}}));
    // The widget shows the new marker at once.
    ASSERT_TRUE(QFileInfo::exists(WidgetSnapshot::filePath()));
    EXPECT_EQ(s.shape("a:work"), CalendarShape::square);
    EXPECT_EQ(make().shape("a:work"), CalendarShape::square); // read back after a restart
}

TEST_F(ChoicesTest, HidingACalendarStoresItOnceAndRefreshesEachTime)
{
    sources.systemEvents = {event("a:1", "Planning", at(10, 12)), event("b:1", "Party", at(10, 20), 1800, "a:home")};
    Store& s = make();
    pass();
    // Round 2 hides a calendar that is already hidden: the stored list must still hold one entry,
    // yet a refresh must still follow.
    for (int round = 1; round <= 2; ++round) {
        const int passes = s.passesDone();
        s.hideCalendar("a:home");
        EXPECT_EQ(defaults.stringList("hiddenCalendars"), QStringList{"a:home"});
        EXPECT_EQ(ids(s.visible()), QStringList{"a:1"});
        // The debounced refresh; generous on a busy machine.
        for (int wait = 0; wait < 100 && s.passesDone() == passes; ++wait)
            QCoro::waitFor(QCoro::sleepFor(50ms));
        // The wait ends at the first new pass or after 100 times 50 ms, 5 seconds; in the latter
        // case this check fails and prints the round.
        EXPECT_EQ(s.passesDone(), passes + 1) << round;
    }
}

TEST_F(ChoicesTest, TheLiveDayModelReadsTheStoreAndAsksItLater)
{
    sources.addAccount(QString("ann@example.com"));
    CalEvent invite = event("a:invite", "Budget", at(10, 9, 45)); // 15 minutes ahead
    invite.edit().myResponse = "needsAction";
    invite.edit().conferenceURL = "https://meet.google.com/abc-defg-hij";
    CalEvent declined = event("a:declined", "Declined", at(10, 11));
    declined.edit().myResponse = "declined";
    sources.systemEvents = {
        event("a:done", "Early", at(10, 8)),
        invite,
        declined,
        event("a:hidden", "Hidden", at(10, 12), 1800, "a:home"),
        event("a:tomorrow", "Dentist", at(11, 8)),
        event("a:friday", "Review", at(13, 14)),
    };
    defaults.setStringList("hiddenCalendars", {"a:home"});
    defaults.setStringList("googleNeedsSignIn", {"ann@example.com"});
    Store& s = make();
    pass();
    s.setShape("a:work", CalendarShape::ring);

    const DayModel day = DayModel::live(s);
    EXPECT_EQ(day.now, clock);
    // The declined and the hidden event are on the same day but drop out, while the finished one
    // stays.
    EXPECT_EQ(ids(day.today), (QStringList{"a:done", "a:invite"}));
    EXPECT_EQ((*day.tomorrowFirst)->id, "a:tomorrow");
    EXPECT_FALSE(day.nothingConnected);
    EXPECT_EQ(day.shape(invite), CalendarShape::ring);
    EXPECT_TRUE(day.rhythm.has_value());
    EXPECT_EQ(ids(day.ahead), (QStringList{"a:tomorrow", "a:friday"}));
    EXPECT_EQ(day.notices, s.notices());
    // The size is checked too because two empty lists would also compare equal.
    ASSERT_EQ(day.notices.size(), 1);

    // The action is the store's own, asked when the model is read.
    EXPECT_EQ(day.action(invite), s.action(invite));
    // An unanswered invitation asks for an answer even though it has a call link. Once accepted it
    // offers "Join", and once joined "Rejoin".
    EXPECT_TRUE(day.action(invite).is<NextAction::Answer>());
    s.setAnswered({{"a:invite", "accepted"}});
    EXPECT_EQ(day.action(invite).label(), "Join");
    s.setJoined({"a:invite"});
    EXPECT_EQ(day.action(invite).label(), "Rejoin");
    EXPECT_TRUE(day.answered.isEmpty()); // the answers as they were when it was made

    // The today column laid out from it: one finished row, then the invitation next.
    const Horizon column(DayModel::live(s));
    ASSERT_EQ(column.past.size(), 1);
    EXPECT_EQ(column.past[0].event->id, "a:done");
    ASSERT_TRUE(column.next);
    EXPECT_EQ(column.next->event->id, "a:invite");
    EXPECT_EQ(column.next->kicker, "Next");
    ASSERT_TRUE(column.gap);
    // The invitation starts at 09:45 with the clock at 09:30, which leaves 15.
    EXPECT_EQ(column.gap->number, "15");
    EXPECT_EQ(column.gap->sub, "until it starts");
}
