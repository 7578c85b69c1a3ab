/*
 * Checks what the application's delegate does at launch, on links, on hot keys and on notices. The
 * fixture stands in for the rest of the program and records each call as a line of text; take()
 * returns the lines so far and empties the record, so each check sees just what happened since the
 * last. Work put off to a later turn of the event loop appears after settle(). Many checks compare
 * whole lists, so the order of steps counts as much as the steps themselves.
 */
#include "delegate_fixture.h"

#include "shell/shoot.h"

#include <gtest/gtest.h>

namespace {

// The lines a launch leaves for its four hot keys, in the order they are registered.
const QStringList hotKeys{QStringLiteral("hotKey 1"), QStringLiteral("hotKey 2"), QStringLiteral("hotKey 3"),
                          QStringLiteral("hotKey 4")};

TEST(Launch, ALaterLaunchRunsEveryStepInOrder)
{
    DelegateFixture f;
    f.launchedBefore();
    auto delegate = f.make();
    delegate->applicationDidFinishLaunching();
    // The status item comes first and the store starts before the hot keys and the week window. A
    // step added to the launch has to be added here at its place.
    EXPECT_EQ(f.take(), QStringList({QStringLiteral("makeStatus"), QStringLiteral("log launch 1.4 calendar=3"),
                                     QStringLiteral("settle launched 8"), QStringLiteral("pinHomeZone"),
                                     QStringLiteral("startStore")})
                            + hotKeys + QStringList{QStringLiteral("showWeek 1")} + DelegateFixture::refresh());
    ASSERT_NE(delegate->menu(), nullptr);

    // Each of the three subscriptions redraws once for its current value, on a later turn.
    DelegateFixture::settle();
    EXPECT_EQ(f.take(), DelegateFixture::refresh() + DelegateFixture::refresh() + DelegateFixture::refresh());
    // A change only schedules the redraw: the record is still empty right after the callback and
    // holds one refresh after the next turn.
    f.changeCallbacks.at(0)();
    EXPECT_TRUE(f.calls.isEmpty());
    DelegateFixture::settle();
    EXPECT_EQ(f.take(), DelegateFixture::refresh());
}

TEST(Launch, ScreenshotModeStopsAfterTheStatusItem)
{
    DelegateFixture f;
    Shoot::folder = QStringLiteral("/tmp/shots");
    auto delegate = f.make();
    delegate->applicationDidFinishLaunching();
    // The folder is static and would put the following tests into screenshot mode too, so it is
    // reset as soon as the launch is done.
    Shoot::folder.reset();
    DelegateFixture::settle();
    EXPECT_EQ(f.take(), QStringList({QStringLiteral("makeStatus"), QStringLiteral("shoot")}));
    EXPECT_EQ(delegate->menu(), nullptr);
    // In this mode the launch stops before it listens for notices, so even a known one does
    // nothing.
    f.notices.post(QStringLiteral("KelvoyShowWelcome"));
    DelegateFixture::settle();
    EXPECT_TRUE(f.calls.isEmpty());
}

TEST(Launch, FirstLaunchOffersTheLoginItemOnceAndWelcomes)
{
    DelegateFixture f;
    f.status = 0;
    // The delegate is not kept beyond this statement, so the list holds what the launch did at
    // once and no later redraws.
    f.make()->applicationDidFinishLaunching();
    const QStringList first = f.take();
    EXPECT_TRUE(first.contains(QStringLiteral("registerLoginItem")));
    EXPECT_TRUE(first.contains(QStringLiteral("showWelcome")));
    // Status 0 brings the request for access on a later launch, as the next test shows. A launch
    // that opens the welcome leaves it out, and the week window with it.
    EXPECT_FALSE(first.contains(QStringLiteral("requestAccess")));
    EXPECT_FALSE(first.contains(QStringLiteral("showWeek 1")));
    EXPECT_EQ(f.defaults.boolean(QStringLiteral("loginOffered")), true);

    // A second launch over the same settings: the stored loginOffered stops another offer, while
    // the welcome returns because nothing has marked it as done.
    f.make()->applicationDidFinishLaunching();
    const QStringList second = f.take();
    EXPECT_FALSE(second.contains(QStringLiteral("registerLoginItem")));
    EXPECT_TRUE(second.contains(QStringLiteral("showWelcome")));
}

TEST(Launch, CalendarAccessIsAskedOnlyWhenNotDetermined)
{
    DelegateFixture f;
    f.launchedBefore();
    f.status = 0;
    f.make()->applicationDidFinishLaunching();
    QStringList calls = f.take();
    const qsizetype asked = calls.indexOf(QStringLiteral("requestAccess"));
    ASSERT_GE(asked, 0);
    // The answer to the request must reach the store before the refresh, or the store would be
    // read again under the old access.
    EXPECT_EQ(calls.mid(asked, 3), QStringList({QStringLiteral("requestAccess"), QStringLiteral("systemAccess 0"),
                                                QStringLiteral("refreshStore")}));

    // With a status of 2 the launch neither asks nor sends the user to the privacy place; that is
    // left to an explicit request, as in the next test.
    f.status = 2;
    f.make()->applicationDidFinishLaunching();
    calls = f.take();
    EXPECT_FALSE(calls.contains(QStringLiteral("requestAccess")));
    EXPECT_FALSE(calls.contains(QStringLiteral("openPrivacy")));
    EXPECT_TRUE(calls.contains(QStringLiteral("log launch 1.4 calendar=2")));
}

TEST(Launch, TheAccessTaskShowsThePrivacyPlaceWhenRefused)
{
    DelegateFixture f;
    f.status = 2;
    auto delegate = f.make();
    delegate->requestCalendarAccess();
    EXPECT_EQ(f.take(), QStringList({QStringLiteral("openPrivacy"), QStringLiteral("refreshStore")}));
}

TEST(Launch, NoWeekWindowAtLoginInTheBackgroundOrWithoutTheDockIcon)
{
    DelegateFixture f;
    f.launchedBefore();
    f.make({QStringLiteral("--login-item")})->applicationDidFinishLaunching();
    EXPECT_FALSE(f.take().contains(QStringLiteral("showWeek 1")));
    f.make({QStringLiteral("--background")})->applicationDidFinishLaunching();
    EXPECT_FALSE(f.take().contains(QStringLiteral("showWeek 1")));
    // Set only now, so that the two launches above are decided by their arguments alone.
    f.defaults.setValue(QStringLiteral("showInDock"), false);
    f.make()->applicationDidFinishLaunching();
    EXPECT_FALSE(f.take().contains(QStringLiteral("showWeek 1")));
    // A stored number 1 counts as true here, just like a boolean.
    f.defaults.setValue(QStringLiteral("showInDock"), 1);
    f.make()->applicationDidFinishLaunching();
    EXPECT_TRUE(f.take().contains(QStringLiteral("showWeek 1")));
}

TEST(Launch, LaunchedAtLoginMeansTheSwitchIsThere)
{
    DelegateFixture f;
    EXPECT_TRUE(f.make({QStringLiteral("--login-item")})->launchedAtLogin());
    // The argument must match as a whole; the same switch with a value attached does not count.
    EXPECT_FALSE(f.make({QStringLiteral("--login-item=1")})->launchedAtLogin());
    EXPECT_FALSE(f.make()->launchedAtLogin());
}

TEST(Launch, NotificationsActOnALaterTurn)
{
    DelegateFixture f;
    f.launchedBefore();
    auto delegate = f.make();
    delegate->applicationDidFinishLaunching();
    // Lets the three first redraws of the launch happen and drops them, so that they don't mix
    // with what the notices cause.
    DelegateFixture::settle();
    f.take();
    f.notices.post(QStringLiteral("KelvoyShowWelcome"));
    f.notices.post(QStringLiteral("KelvoyWeekStartChanged"));
    f.notices.post(QStringLiteral("KelvoyPrefsChanged"));
    // A name the delegate doesn't know leaves no trace in the list below.
    f.notices.post(QStringLiteral("KelvoyUnknown"));
    EXPECT_TRUE(f.calls.isEmpty());
    DelegateFixture::settle();
    // The notices act in the order they were posted, and the change of preferences shows as a
    // plain refresh.
    EXPECT_EQ(f.take(), QStringList({QStringLiteral("showWelcome"), QStringLiteral("rebuildWeek")})
                            + DelegateFixture::refresh());
}

TEST(Launch, ARefusedHotKeyIsLoggedAndTheOthersStillWork)
{
    DelegateFixture f;
    f.launchedBefore();
    // Refuses the second key alone; the log line below names its combination.
    f.refusedKeys = {{2, HotKeys::Outcome::inUse}};
    auto delegate = f.make();
    delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(f.take().contains(QStringLiteral("log hot key Ctrl+Alt+Space is in use by another program")));
    DelegateFixture::settle();
    f.take();
    // Key 3 opens the week window. Key 4 turns the panel on or off by whether it is shown, so
    // panelShown is set by hand between its two presses.
    f.hotKeys.value(3)();
    f.hotKeys.value(4)();
    f.panelShown = true;
    f.hotKeys.value(4)();
    EXPECT_EQ(f.take(), QStringList({QStringLiteral("showWeek 1"), QStringLiteral("showPanel"),
                                     QStringLiteral("hidePanel")}));
    // The fixture still holds the callbacks after the delegate is gone, and calling one then must
    // do nothing.
    delegate.reset();
    f.hotKeys.value(1)();
    EXPECT_TRUE(f.calls.isEmpty());
}

TEST(Launch, WithoutX11TheHotKeysAreMissingAndSaidSoOnce)
{
    DelegateFixture f;
    // All four keys are refused for the same reason, which must give one line in the log and not
    // four.
    for (int key = 1; key <= 4; ++key)
        f.refusedKeys.insert(key, HotKeys::Outcome::unsupported);
    f.make()->applicationDidFinishLaunching();
    EXPECT_EQ(f.take().count(QStringLiteral("log hot keys need an X11 session")), 1);
}

TEST(Launch, TheStatusItemJoinRedraws)
{
    DelegateFixture f;
    // Works without a launch: the join is recorded first, then the redraw.
    f.make()->onJoin(DelegateFixture::event(QStringLiteral("e1")));
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("join e1")} + DelegateFixture::refresh());
}

TEST(Links, EachLinkActsInOrder)
{
    DelegateFixture f;
    auto delegate = f.make();
    struct Case {
        // One or more links with blanks between them, all handed over in a single call.
        const char* links;
        QStringList calls;
    };
    // The fixture knows the event e1 but not "gone". A join without a known event falls back to
    // the panel, while directions without one do nothing. An unknown or missing place after
    // kelvoy: opens the panel, and another scheme is passed over without stopping the links after
    // it.
    const Case cases[] = {
        {"kelvoy://join?id=gone", {QStringLiteral("showPanel")}},
        {"kelvoy://join?id=e1", QStringList{QStringLiteral("join e1")} + DelegateFixture::refresh()},
        {"kelvoy://join", {QStringLiteral("showPanel")}},
        {"kelvoy://directions?id=e1", {QStringLiteral("directions e1")}},
        {"kelvoy://directions", {}},
        {"kelvoy://week?id=e1", {QStringLiteral("showWeek 1"), QStringLiteral("weekMode 0")}},
        {"kelvoy://month", {QStringLiteral("showWeek 1"), QStringLiteral("weekMode 1")}},
        {"kelvoy://year", {QStringLiteral("showWeek 1"), QStringLiteral("weekMode 2")}},
        {"kelvoy://other kelvoy:", {QStringLiteral("showPanel"), QStringLiteral("showPanel")}},
        {"https://example.com/week", {}},
        {"kelvoy://directions?id=gone", {}},
        {"https://x kelvoy://month kelvoy://join?id=gone",
         {QStringLiteral("showWeek 1"), QStringLiteral("weekMode 1"), QStringLiteral("showPanel")}},
    };
    for (const Case& c : cases) {
        QList<QUrl> urls;
        for (const QString& link : QString::fromLatin1(c.links).split(QLatin1Char(' ')))
            urls << QUrl(link);
        // One delegate serves all cases; take() empties the record after each, so no case sees the
        // calls of another.
        delegate->applicationOpenUrls(urls);
        EXPECT_EQ(f.take(), c.calls) << c.links;
    }
}

TEST(Links, ReopenOpensTheWeekWindow)
{
    DelegateFixture f;
    EXPECT_TRUE(f.make()->applicationShouldHandleReopen(true));
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("showWeek 1")});
}

TEST(JoinNowKey, JoinsTheCallOrBeeps)
{
    DelegateFixture f;
    auto delegate = f.make();
    delegate->joinNow();
    // There is no event to join yet, so the beep stands alone and nothing is redrawn.
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("beep")});

    // The event starts 300 after now and lasts 1800, so a call that has not begun yet can already
    // be joined.
    f.today = {DelegateFixture::event(QStringLiteral("e1"), f.now + 300, f.now + 2100)};
    delegate->joinNow();
    EXPECT_EQ(f.take(), QStringList({QStringLiteral("join e1"), QStringLiteral("hideIsland")})
                            + DelegateFixture::refresh());
}

} // namespace
