/*
 * Tests the welcome steps at three levels: the view alone, filled from plain fields; the live
 * version, which moves between steps as the store, the Google sign-in and the login entry change;
 * and the window around it. The view tests read all visible texts at once and compare them with
 * what should or should not be there. The live tests click through in the order welcome, found,
 * find, and wait after each click, since a step may depend on folders being read or a sign-in
 * ending.
 */
#include "base/formats.h"
#include "live_fixture.h"

#include "settings/first_run_view.h"
#include "settings/live_first_run.h"
#include "settings/welcome_window.h"
#include "support/artifacts.h"
#include "support/drawn_texts.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace {

// Tuesday, 10 March 2026 at 9:30 in Berlin, and 22:30 the same day.
Date morning()
{
    return DayCalendar::current().date(2026, 3, 10, 9, 30);
}
Date night()
{
    return DayCalendar::current().date(2026, 3, 10, 22, 30);
}

// Collects label texts first, then those of buttons, using the accessible name for a button
// without text. isVisibleTo asks whether a widget would show if the view did, so this also works
// on views that were not shown.
QStringList texts(QWidget& view)
{
    QStringList found;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view))
            found.append(label->text());
    }
    for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&view))
            found.append(button->text().isEmpty() ? button->accessibleName() : button->text());
    }
    return found;
}

// Accepts the text or the accessible name and, like texts(), does not need the view to be on
// screen. Check boxes are abstract buttons too and can be found this way.
QAbstractButton* button(QWidget& view, const QString& text)
{
    for (QAbstractButton* found : view.findChildren<QAbstractButton*>()) {
        if ((found->text() == text || found->accessibleName() == text) && found->isVisibleTo(&view))
            return found;
    }
    return nullptr;
}

FirstRunView::Found summary()
{
    FirstRunView::Found found;
    found.calendars = 3;
    found.events = 41;
    found.habits = {{"Stand-up", "Weekdays at 9:15 AM", CalendarShape::dot},
                    {"Gym", "Mon, Wed and Fri at 7:00 AM", CalendarShape::square}};
    found.trips = {{"Lisbon", "Mar 30 to Apr 4"}};
    // Takes the name from Formats instead of a literal, so it comes in the form the app uses for
    // zones.
    found.home = Formats::current().zoneName(QTimeZone("Europe/Berlin"));
    return found;
}

TEST(FirstRunView, TheWelcomeStepFollowsItsSources)
{
    // One connected source is enough to swap "Not now" for "Next", be it the folder or a single
    // account. "Show Calendar Folder" appears as the way round Google while a sign-in runs or
    // after one failed, not before.
    const struct {
        const char* name;
        FirstRunView::Fields fields;
        QStringList shown;
        QStringList absent;
    } rows[] = {
        {"nothing connected", {.folderExplanation = "Google, Nextcloud and any CalDAV account synced into ~/cal."},
         {"Allow access", "Add account", "Not now", "Signs in with your browser. You can add more than one account."},
         {"Next", "Show Calendar Folder", "Allowed"}},
        {"folder allowed", {.systemAllowed = true}, {"Allowed", "Next"}, {"Allow access", "Not now"}},
        {"folder denied", {.systemDenied = true, .folderExplanation = "~/cal can't be read by Kelvoy."},
         {"Show Folder", "~/cal can't be read by Kelvoy.", "Not now"}, {"Allow access"}},
        {"signing in", {.googleBusy = true},
         {"Waiting…", "Show Calendar Folder",
          "Finish signing in in your browser. If Google won't let you in, sync Google into your calendar folder "
          "instead."},
         {"Add account"}},
        {"sign-in failed", {.googleProblem = QString("Sign-in was interrupted. Try again.")},
         {"Sign-in was interrupted. Try again.", "Show Calendar Folder", "Add account"}, {}},
        {"one account", {.googleCount = 1}, {"1 account connected.", "Add another", "Next"}, {"Not now"}},
        {"two accounts", {.googleCount = 2}, {"2 accounts connected."}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows leave out the time, so it is filled in on a copy.
        FirstRunView::Fields fields = row.fields;
        fields.now = morning();
        FirstRunView view(fields);
        const QStringList shown = texts(view);
        for (const QString& text : row.shown)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString();
        for (const QString& text : row.absent)
            EXPECT_FALSE(shown.contains(text)) << text.toStdString();
    }
    FirstRunView busy({.now = morning(), .googleBusy = true});
    // texts() lists disabled buttons as well, so that the waiting button can't be pressed needs a
    // check of its own.
    EXPECT_FALSE(button(busy, "Waiting…")->isEnabled());
}

TEST(FirstRunView, TheSummaryHeadlineCountsInWords)
{
    FirstRunView::Found one;
    one.calendars = 1;
    one.events = 1;
    FirstRunView::Found none;
    none.calendars = 4;
    const struct {
        std::optional<FirstRunView::Found> found;
        const char* headline;
    } rows[] = {
        {std::nullopt, "Reading your calendar…"},
        {none, "No events in the next three weeks"},
        {one, "1 calendar, 1 event in the next three weeks"},
        {summary(), "3 calendars, 41 events in the next three weeks"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.headline);
        EXPECT_EQ(FirstRunView::headline(row.found), QString::fromUtf8(row.headline));
    }
    // A summary without habits and trips drops both headings but keeps the home zone.
    FirstRunView bare({.step = FirstRunView::Step::found, .now = morning(), .found = none});
    const QStringList shown = texts(bare);
    EXPECT_TRUE(shown.contains("HOME TIME ZONE") || shown.contains("Home time zone"));
    EXPECT_FALSE(shown.contains("Routine") || shown.contains("Trips"));
}

TEST(FirstRunView, ALongHabitIsCutBeforeItsTimes)
{
    FirstRunView::Found found = summary();
    const QString habit = QStringLiteral("School run with the twins and then coffee at the corner bakery on Main Street");
    found.habits.append({habit, "Saturdays at 8:00 AM", CalendarShape::dot});
    FirstRunView view({.step = FirstRunView::Step::found, .now = morning(), .found = found});
    // The view needs a layout before the drawn positions mean anything, so it is shown first.
    view.show();
    const DrawnTexts drawn(view);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(drawn.overflowing().empty()) << drawn.overflowing().front().text.toStdString();
    const auto cut = drawn.containing(QStringLiteral("School run"));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(cut.front().cut());
    const auto times = drawn.containing(QStringLiteral("Saturdays at"));
    ASSERT_EQ(times.size(), 1u);
    // The title has to give way, not the times: its cut text must end to the left of where the
    // times begin. The next line makes sure a short title stays whole.
    EXPECT_LT(cut.front().box.right(), times.front().box.left());
    EXPECT_FALSE(drawn.containing(QStringLiteral("Stand-up")).front().cut());
}

TEST(FirstRunView, ThePictureOfTheLastStepShowsTheBoxTicked)
{
    bool asked = false;
    // openAtLogin is a pair of functions, one to read the state and one to change it. The reader
    // says off, and the writer only records that it was called, so `asked` shows whether building
    // a view would touch the login entry.
    FirstRunView live({.step = FirstRunView::Step::find, .now = morning(),
                       .openAtLogin = {[] { return false; }, [&](const bool&) { asked = true; }}});
    EXPECT_FALSE(live.findChild<QCheckBox*>()->isChecked());
    EXPECT_EQ(button(live, "Show Autostart Folder"), nullptr);
    FirstRunView picture({.step = FirstRunView::Step::find, .now = morning(), .loginNeedsApproval = true,
                          .snapshot = true});
    // A snapshot holds no real check box, so the state of the login entry plays no part in it.
    EXPECT_EQ(picture.findChild<QCheckBox*>(), nullptr);
    EXPECT_NE(button(picture, "Show Autostart Folder"), nullptr);
    EXPECT_FALSE(asked);
}

TEST(FirstRunView, PicturesOfEveryStepByDayAndByNight)
{
    // The hour is all that differs between the two rounds; each makes one picture per step, six in
    // total, and `look` keeps their names apart.
    for (const Date now : {morning(), night()}) {
        const QString look = now == morning() ? "day" : "night";
        FirstRunView welcome({.now = now,
                              .folderExplanation = "Google, Nextcloud and any CalDAV account synced into "
                                                   "~/.local/share/Kelvoy/calendars.",
                              .googleCount = 1});
        EXPECT_TRUE(keepPicture(welcome, "welcome", "welcome-" + look));
        FirstRunView found({.step = FirstRunView::Step::found, .now = now, .found = summary()});
        EXPECT_TRUE(keepPicture(found, "welcome", "found-" + look));
        FirstRunView find({.step = FirstRunView::Step::find, .now = now, .snapshot = true});
        EXPECT_TRUE(keepPicture(find, "welcome", "find-" + look));
    }
}

class LiveWelcome : public LiveFixture {
protected:
    int done = 0;
    // `done` goes up each time the view reports that it is finished. The view gets the login item
    // by reference here, so the tests declare a separate item before the view, and it is destroyed
    // after it.
    std::unique_ptr<LiveFirstRun> live(const LoginItem& item)
    {
        auto made = std::make_unique<LiveFirstRun>(LiveFirstRun::Parts {*store, connections, item, [this] { ++done; }});
        made->show();
        return made;
    }
    // Reports a missing button as false, so the calling test fails with a message instead of
    // following a null pointer.
    static bool click(LiveFirstRun& view, const QString& text)
    {
        QAbstractButton* found = button(view, text);
        if (found)
            found->click();
        return found != nullptr;
    }
};

TEST_F(LiveWelcome, NotNowWithNothingConnectedGoesStraightToTheLastStep)
{
    auto view = live(loginItem);
    EXPECT_TRUE(click(*view, "Not now"));
    // The summary step is skipped, as there are no calendars to sum up.
    ASSERT_TRUE(waitFor([&] { return view->step() == FirstRunView::Step::find; }));
    ASSERT_TRUE(waitFor([&] { return button(*view, "Open the week") != nullptr; }));
    EXPECT_TRUE(click(*view, "Open the week"));
    EXPECT_EQ(done, 1);
    // Declining must leave nothing behind on disk, not even an empty calendar folder.
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(LiveWelcome, AllowingAccessLeadsToTheSummaryOnceTheFolderIsRead)
{
    auto view = live(loginItem);
    EXPECT_TRUE(click(*view, "Allow access"));
    ASSERT_TRUE(waitFor([&] { return button(*view, "Next") != nullptr && texts(*view).contains("Allowed"); }));
    EXPECT_TRUE(QFileInfo(root() + "/local/Calendar").isDir());
    keepPicture(*view, "welcome", "live-allowed");
    EXPECT_TRUE(click(*view, "Next"));
    ASSERT_TRUE(waitFor([&] { return view->step() == FirstRunView::Step::found; }));
    // The step can open before its events are known and then says that it is reading. Waiting for
    // the headline, not just the step, proves that the reading ended.
    ASSERT_TRUE(waitFor([&] { return texts(*view).contains("No events in the next three weeks"); }));
    EXPECT_TRUE(click(*view, "Next"));
    ASSERT_TRUE(waitFor([&] { return view->step() == FirstRunView::Step::find; }));
}

TEST_F(LiveWelcome, AGoogleSignInThatFailsCanBeTriedAgain)
{
    google.consentError = "access_denied";
    auto view = live(loginItem);
    // Has to be set before the click: with the browser held back, the sign-in stays in its waiting
    // state long enough to be seen, until letBrowserGo() lets it run on to the refusal.
    holdBrowser = true;
    EXPECT_TRUE(click(*view, "Add account"));
    ASSERT_TRUE(waitFor([&] { return button(*view, "Waiting…") != nullptr; }));
    EXPECT_NE(button(*view, "Show Calendar Folder"), nullptr);
    letBrowserGo();
    ASSERT_TRUE(waitFor([&] { return button(*view, "Add account") != nullptr; }, 10000));
    EXPECT_TRUE(texts(*view).contains("Google didn't finish the sign-in. You can sync your Google calendar into your "
                                      "calendar folder instead."));
    google.consentError.clear();
    // Marks the address as needing a new sign-in beforehand, so the successful attempt has
    // something to clear; the empty list below shows that it did.
    store->setNeedsSignIn({"ada@example.com"});
    EXPECT_TRUE(click(*view, "Add account"));
    ASSERT_TRUE(waitFor([&] { return texts(*view).contains("1 account connected."); }, 10000));
    EXPECT_TRUE(store->needsSignIn().isEmpty());
    EXPECT_NE(button(*view, "Next"), nullptr);
}

// A desktop that wants the user to approve every new autostart entry.
class ApprovalLoginItem final : public LoginItem {
public:
    using LoginItem::LoginItem;
    // A registered entry is reported as waiting for approval and not as active, so switching it on
    // does not lead to a ticked box.
    [[nodiscard]] Status status() const override
    {
        return isRegistered() ? Status::requiresApproval : Status::notRegistered;
    }
};

TEST_F(LiveWelcome, TheLoginBoxShowsTheEntryAsItReallyIs)
{
    auto view = live(loginItem);
    ASSERT_TRUE(click(*view, "Not now"));
    ASSERT_TRUE(waitFor([&] { return view->findChild<QCheckBox*>() != nullptr && button(*view, "Open the week"); }));
    view->findChild<QCheckBox*>()->click();
    EXPECT_TRUE(loginItem.isRegistered());
    // The box is looked up anew in every poll and before every click, so no pointer is kept while
    // the view may replace its widgets.
    ASSERT_TRUE(waitFor([&] { return view->findChild<QCheckBox*>()->isChecked(); }));
    view->findChild<QCheckBox*>()->click();
    EXPECT_FALSE(loginItem.isRegistered());

    // The entry's file lies in a folder of its own, "asking", so the link checked at the end can
    // only have come from this item.
    ApprovalLoginItem asking(folder.filePath("asking/kelvoy.desktop"), "/usr/bin/kelvoy");
    auto approving = live(asking);
    ASSERT_TRUE(click(*approving, "Not now"));
    ASSERT_TRUE(waitFor([&] { return approving->findChild<QCheckBox*>() != nullptr; }));
    approving->findChild<QCheckBox*>()->click();
    ASSERT_TRUE(waitFor([&] { return button(*approving, "Show Autostart Folder") != nullptr; }));
    // The entry is written, but the box stays unticked because the desktop has not approved it: it
    // shows the effective state, not the last click.
    EXPECT_FALSE(approving->findChild<QCheckBox*>()->isChecked());
    EXPECT_TRUE(texts(*approving).contains("Your desktop wants you to approve this."));
    button(*approving, "Show Autostart Folder")->click();
    // value(0) gives an empty URL when nothing was opened, so that case fails the comparison
    // instead of reading past the end of the list.
    EXPECT_EQ(desktop.opened.value(0), QUrl::fromLocalFile(folder.filePath("asking")));
}

// Run on screens of their own too (see the build's screen tests): on one without room for the
// whole window, a scaled one above all, the window takes the room there is, and its last line
// scrolls into reach.
TEST_F(LiveWelcome, TheWindowAndItsFrameFitItsScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    WelcomeWindow window({*store, connections, loginItem, [] {}});
    window.present();
    // The frame and its place are known only once the window system has shown the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x'
                                      << frame.height() << " on " << area.width() << 'x' << area.height();
    QAbstractButton* last = button(window, "Not now");
    ASSERT_TRUE(last);
    // The scroll area is optional: where there is one, the button is brought into view first, and
    // otherwise it must be visible as it is.
    if (auto* scroll = window.findChild<QScrollArea*>())
        scroll->ensureWidgetVisible(last);
    // Converted to screen coordinates, the same ones window.geometry() and the screen's area use;
    // the button's own position is relative to its parent.
    const QRect shown(last->mapToGlobal(QPoint()), last->size());
    EXPECT_TRUE(window.geometry().contains(shown) && area.contains(shown)) << "\"Not now\" can be reached";
    // The screen's size is part of the name, as in window-on-1280x720, so runs on different
    // screens do not overwrite each other's picture.
    keepPicture(window, "welcome", QStringLiteral("window-on-%1x%2").arg(area.width()).arg(area.height()));
}

TEST_F(LiveWelcome, TheWindowTellsItsOwnerWhenItCloses)
{
    WelcomeWindow window({*store, connections, loginItem, [] {}});
    int closed = 0;
    window.onClose = [&] { ++closed; };
    window.present();
    EXPECT_EQ(window.size(), QSize(560, 520));
    window.close();
    // Counted right after close(), so the owner has to be told within that call, and exactly once.
    EXPECT_EQ(closed, 1);
}

} // namespace
