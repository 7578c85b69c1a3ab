/*
 * Drives the command bar from typed keys to stored events, on the store, calendar folder and fake
 * Google server that the fixture supplies. Tests that need calendar files or a sign-in set those
 * up before open(), which readies the store and builds the window; they then type into the bar's
 * field or hand an intent to perform(). Alerts are scripted there: the questions asked are
 * recorded and queued answers returned, while the two host callbacks leave their traces in opened
 * and refreshes. The last two tests need no window and check the guest names and the real message
 * box alone.
 */
#include "command/command_window.h"

#include "base/private_files.h"
#include "command/command_alerts.h"
#include "command/command_view.h"
#include "command/move_telling_guests.h"
#include "reading/events.h"
#include "support/full_disk.h"
#include "support/scripted_alerts.h"

#include "../store/edit_fixture.h"

#include <QApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

class CommandWindowTest : public EditFixture {
protected:
    ScriptedAlerts alerts;
    // Goes up once for each call of the host's refresh callback. The tests of perform() expect one
    // call per change, so a move followed by a rename gives 2.
    int refreshes = 0;
    std::unique_ptr<CommandWindow> window;

    void TearDown() override
    {
        // The window was built on the fixture's store, so it has to be gone before the fixture
        // takes its own parts down.
        window.reset();
        EditFixture::TearDown();
    }

    // Events the window asked its host to open, in the order of the requests.
    QList<CalEvent> opened;

    // The store must be ready before the window is built on it. The returned reference holds until
    // TearDown() or a second open(), which replaces the window.
    CommandWindow& open()
    {
        ready();
        window = std::make_unique<CommandWindow>(
            *store, alerts,
            CommandWindow::Host{.openEvent = [this](const CalEvent& event) { opened.append(event); },
                                .refresh = [this] { ++refreshes; }});
        return *window;
    }

    // The .ics files of the local calendar holding the text.
    [[nodiscard]] int filesHolding(const QByteArray& text) const
    {
        int count = 0;
        // No iterator flags are given, so subfolders are not searched. The result counts files,
        // not occurrences, and a file that can't be opened counts as not holding the text.
        QDirIterator files(root() + QStringLiteral("/local/Calendar"), {QStringLiteral("*.ics")});
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                ++count;
        }
        return count;
    }

    // Counts over the whole application, not just this fixture's window, so that a second panel
    // left behind by showCommand() is noticed.
    static int shownPanels()
    {
        // A widget given to deleteLater() stays among the top-level widgets until its deferred
        // delete is delivered. Without this push a panel already on its way out could still be
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<FloatingPanel*>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    }
};

TEST_F(CommandWindowTest, OpeningTwiceLeavesOneKeyableBar)
{
    CommandWindow& bar = open();
    bar.showCommand();
    // The second call gives no slot but brings its own text. The bar has to take that text over
    // without leaving the first panel beside it.
    bar.showCommand(std::nullopt, std::nullopt, QStringLiteral("lunch"));
    EXPECT_EQ(shownPanels(), 1);
    ASSERT_NE(bar.panel(), nullptr);
    EXPECT_TRUE(bar.panel()->keyable());
    EXPECT_EQ(bar.panel()->level(), CommandWindow::level);
    EXPECT_EQ(bar.view()->text(), "lunch");
    bar.close();
    EXPECT_EQ(shownPanels(), 0);
}

// Run on screens of their own too (see the build's screen tests): on a short or scaled screen
// the bar rises until its foot, with the Add button, is on the screen.
TEST_F(CommandWindowTest, TheWholeBarFitItsScreen)
{
    CommandWindow& bar = open();
    bar.showCommand();
    ASSERT_NE(bar.panel(), nullptr);
    // The available area leaves out what the desktop reserves for docks and taskbars, so the bar
    // has to keep clear of those too.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(bar.panel()->geometry()))
        << bar.panel()->y() << '+' << bar.panel()->height() << " on " << area.height();
    bar.close();
}

TEST_F(CommandWindowTest, ATypedPhraseAndReturnWriteAnEventFile)
{
    CommandWindow& bar = open();
    bar.showCommand();
    QTest::keyClicks(bar.view()->field(), QStringLiteral("dentist tomorrow 3pm"));
    QTest::keyClick(bar.view()->field(), Qt::Key_Return);
    // The bar is gone as soon as Return is handled, but the file is written later, so only the
    // file is waited for. The title is stored with a capital although it was typed without one.
    EXPECT_EQ(bar.panel(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return filesHolding("SUMMARY:Dentist") == 1; }, 5000));
    EXPECT_TRUE(alerts.asked.isEmpty());
}

TEST_F(CommandWindowTest, AFailedAddOffersTryAgainOnTheSameSlot)
{
    // Google turns the new event down.
    signIn({"ada@example.com"});
    google.fail(QStringLiteral("/calendar/v3/calendars/primary/events"), FakeGoogle::htmlError(500));
    CommandWindow& bar = open();
    // Answers are button positions, so 0 presses "Try Again".
    alerts.answers = {0};
    // The typed text names no time, so the start checked at the end can only come from this slot,
    // 14:00 to 14:45.
    bar.showCommand(at(12, 14), at(12, 14, 45));
    QTest::keyClicks(bar.view()->field(), QStringLiteral("review"));
    QTest::keyClick(bar.view()->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.asked.isEmpty(); }, 5000));
    EXPECT_EQ(alerts.asked[0].message, "Couldn't add “Review”.");
    EXPECT_FALSE(alerts.asked[0].informative.isEmpty());
    EXPECT_EQ(alerts.asked[0].buttons, (QStringList{"Try Again", "Cancel"}));
    // A view after the alert means that the bar came back. It has to hold the text as typed,
    // "review", and not the capitalised title that the alert shows.
    ASSERT_NE(bar.view(), nullptr);
    EXPECT_EQ(bar.view()->text(), "review");
    EXPECT_EQ(bar.view()->heading(), "NEW EVENT");
    EXPECT_EQ(bar.view()->understood().start, at(12, 14));
}

TEST_F(CommandWindowTest, PerformedMovesAndRenamesReachTheCalendarFolder)
{
    put("gym.ics", "UID:gym-1\nSUMMARY:Gym\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 17)
                       + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 18) + "\n");
    CommandWindow& bar = open();
    // perform() works without the bar being shown. waitFor() runs the event loop until the
    // coroutine is done, so the change is complete before the next line.
    QCoro::waitFor(bar.perform(Intent{Intent::Move{stored("Gym"), at(12, 19)}}));
    pass();
    EXPECT_EQ(startsOf("Gym"), QList<Date>{at(12, 19)});
    // The event is looked up again after the move, so the rename starts from the 19:00 version and
    // not from the old one.
    QCoro::waitFor(bar.perform(Intent{Intent::Rename{stored("Gym"), QStringLiteral("Climbing")}}));
    pass();
    EXPECT_EQ(stored("Climbing")->start, at(12, 19));
    // A move names just the new start and the length is kept: 17:00 to 18:00 becomes 19:00 to
    // 20:00.
    EXPECT_EQ(stored("Climbing")->end, at(12, 20));
    EXPECT_TRUE(alerts.asked.isEmpty());
    EXPECT_EQ(refreshes, 2);
}

TEST_F(CommandWindowTest, AMoveThatCannotBeWrittenSaysSoAndKeepsTheEvent)
{
    // The disk is set up on the calendar folder before gym.ics is put there, so that the file lies
    // on the disk that later runs full.
    FullDisk disk(root() + QStringLiteral("/local/Calendar"));
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    put("gym.ics", "UID:gym-1\nSUMMARY:Gym\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 17)
                       + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 18) + "\n");
    const QString gym = root() + QStringLiteral("/local/Calendar/gym.ics");
    const auto before = PrivateFiles::read(gym);
    CommandWindow& bar = open();
    // Filled only once the event is written and the window is open, so that the move is the write
    // that fails.
    disk.fill();
    bar.showCommand();
    QTest::keyClicks(bar.view()->field(), QStringLiteral("move gym to 8pm"));
    QTest::keyClick(bar.view()->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.asked.isEmpty(); }, 5000));
    EXPECT_EQ(alerts.asked[0].message, "Couldn't make the change.");
    EXPECT_EQ(alerts.asked[0].informative, "The calendar file couldn't be written.");
    // Comparing the whole content shows that the failed write left no shortened or half-changed
    // file.
    EXPECT_EQ(PrivateFiles::read(gym), before);
    pass();
    EXPECT_EQ(startsOf("Gym"), QList<Date>{at(12, 17)});
}

TEST_F(CommandWindowTest, ReturnOnAFoundEventClosesTheBarAndOpensTheEvent)
{
    put("gym.ics", "UID:gym-1\nSUMMARY:Gym\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 17)
                       + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 18) + "\n");
    CommandWindow& bar = open();
    bar.showCommand();
    QTest::keyClicks(bar.view()->field(), QStringLiteral("when is gym"));
    QTest::keyClick(bar.view()->field(), Qt::Key_Return);
    EXPECT_EQ(bar.panel(), nullptr);
    // Has to stop the test on an empty list, because first() needs an element.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->title, "Gym");
    EXPECT_EQ(opened.first()->start, at(12, 17));
}

// Declining someone else's system-calendar meeting is handed to the desktop's calendar program:
// that is no failure and shows no alert.
TEST_F(CommandWindowTest, CancellingSomeoneElsesMeetingDeclinesWithoutAnAlert)
{
    putSomeoneElsesMeeting();
    CommandWindow& bar = open();
    QCoro::waitFor(bar.perform(Intent{Intent::Cancel{stored("Sync")}}));
    EXPECT_TRUE(alerts.asked.isEmpty());
    // The same intent deletes one's own event. Here the file stays in the folder, and the view is
    // still refreshed once.
    EXPECT_EQ(filesHolding("SUMMARY:Sync"), 1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(CommandWindowTest, CancellingOnesOwnEventDeletesIt)
{
    put("lunch.ics", "UID:lunch-1\nSUMMARY:Lunch\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 12)
                         + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 13) + "\n");
    CommandWindow& bar = open();
    QCoro::waitFor(bar.perform(Intent{Intent::Cancel{stored("Lunch")}}));
    EXPECT_EQ(filesHolding("SUMMARY:Lunch"), 0);
    // An event without guests that doesn't repeat is deleted without a question.
    EXPECT_TRUE(alerts.asked.isEmpty());
}

TEST_F(CommandWindowTest, GoogleOrganisersAreAskedWhetherGuestsHear)
{
    signIn({"ada@example.com"});
    google.events["work@group"] = QJsonArray{QJsonObject{{"id", "ev1"}, {"summary", "Sync"}}};
    // Called for the readied store; moveTellingGuests() below takes the store and alerts directly
    // and doesn't go through the window.
    open();
    CalEvent sync = testing_events::withGuests(fromGoogle("ev1", "Sync", at(12, 10), "work@group", "ada@example.com"), 7);
    sync.edit().organizerSelf = true;
    const QString path = QStringLiteral("/calendar/v3/calendars/work@group/events/ev1");
    // The answer is a button position, or nothing when the box is closed. The message is what the
    // move returns, nothing on success, and a null sendUpdates means that no request may go out.
    struct Row {
        const char* name;
        std::optional<int> answer;
        std::optional<QString> message;
        const char* sendUpdates;
    };
    for (const Row& row : {Row{"send", 0, std::nullopt, "all"}, Row{"don't send", 1, std::nullopt, "none"},
                           Row{"cancel", 2, QStringLiteral("Not moved."), nullptr},
                           Row{"closed", std::nullopt, QStringLiteral("Not moved."), nullptr}}) {
        SCOPED_TRACE(row.name);
        alerts.asked.clear();
        alerts.answers = {row.answer};
        // The fake server's request list grows from row to row, so each row compares with the
        // count before its own move.
        const qsizetype before = google.requestsTo(path).size();
        EXPECT_EQ(QCoro::waitFor(moveTellingGuests(*store, alerts, sync, at(12, 11), at(12, 12), std::nullopt,
                                                   std::nullopt)),
                  row.message);
        ASSERT_EQ(alerts.asked.size(), 1);
        EXPECT_EQ(alerts.asked[0].message, "Tell guests about the new time?");
        EXPECT_EQ(alerts.asked[0].buttons, (QStringList{"Send", "Don't Send", "Cancel"}));
        const auto requests = google.requestsTo(path);
        if (!row.sendUpdates) {
            EXPECT_EQ(requests.size(), before);
            continue;
        }
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(QUrlQuery(requests.last().url).queryItemValue("sendUpdates"), row.sendUpdates);
    }
}

TEST(GuestNames, NameThreeAndCountTheRest)
{
    const CalEvent base = testing_events::minutes("Sync", testing_events::at(2026, 9, 30, 10), 30);
    // Seven guests give three names and 7 - 3 = 4 more.
    for (const auto& [count, expected] : {std::pair{1, "Ann"}, std::pair{3, "Ann, Bo, Cy"},
                                          std::pair{7, "Ann, Bo, Cy and 4 more"}}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(guestNames(testing_events::withGuests(base, count)), expected);
    }
}

TEST(MessageBoxAlerts, ReturnTakesTheFirstButtonAndEscapeAnswersNothing)
{
    struct Row {
        const char* name;
        Qt::Key key;
        std::optional<int> answer;
    };
    for (const Row& row : {Row{"return", Qt::Key_Return, 0}, Row{"escape", Qt::Key_Escape, std::nullopt}}) {
        SCOPED_TRACE(row.name);
        // ask() doesn't return until the box is answered, so the key press has to be scheduled
        // first. The timer fires inside the box's own event loop, when the box is the active modal
        // widget.
        QTimer::singleShot(100, [key = row.key] { QTest::keyClick(QApplication::activeModalWidget(), key); });
        MessageBoxAlerts alerts;
        EXPECT_EQ(alerts.ask({QStringLiteral("Tell guests about the new time?"), QStringLiteral("Ann will get an email from Google."),
                              {QStringLiteral("Send"), QStringLiteral("Don't Send"), QStringLiteral("Cancel")}}),
                  row.answer);
    }
}
