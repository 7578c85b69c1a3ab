/*
 * Checks the menu bar and the tray menu that the delegate builds: their items, keys, enabled
 * states and effects. A DelegateFixture supplies the delegate's surroundings and logs the calls
 * that triggered items lead to; take() hands that log back for comparison. Tests call buildMenu()
 * before they use menu(), then change the fixture's state and look at the actions again.
 */
#include "delegate_fixture.h"

#include "shell/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Matches the whole title, so "Today" does not find "Today's Panel". The result is null for an
// unknown title, and the callers use it without a check, so a title renamed in the menu must be
// renamed here too.
QAction* find(const MainMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

TEST(MainMenu, FourMenusWithTheirItemsAndKeys)
{
    DelegateFixture f;
    auto delegate = f.make();
    delegate->buildMenu();
    const MainMenu& menu = *delegate->menu();
    QStringList titles;
    for (const QMenu* m : menu.menus())
        titles << m->title();
    EXPECT_EQ(titles, QStringList({QStringLiteral("Kelvoy"), QStringLiteral("Edit"), QStringLiteral("View"),
                                   QStringLiteral("Window")}));
    // The actions of the four menus come as one flat list, with separators inside a menu but none
    // between two menus. An item without a key ends in the bar character.
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            items << QStringLiteral("-");
        else
            items << action->text() + QLatin1Char('|') + action->shortcut().toString(QKeySequence::PortableText);
    }
    EXPECT_EQ(items, QStringList({
                         "About Kelvoy|", "Check for Updates…|", "-", "Settings…|Ctrl+,", "-", "Hide Kelvoy|Ctrl+H",
                         "Quit Kelvoy|Ctrl+Q", "Undo|Ctrl+Z", "Redo|Ctrl+Shift+Z", "-", "Cut|Ctrl+X", "Copy|Ctrl+C",
                         "Paste|Ctrl+V", "Select All|Ctrl+A", "Week|Ctrl+1", "Today's Panel|Ctrl+2", "-",
                         "Last Week|Ctrl+Left", "Next Week|Ctrl+Right", "Today|Ctrl+T", "-", "Taller Hours|Ctrl+=",
                         "Shorter Hours|Ctrl+-", "Fit the Day to the Window|Ctrl+0", "-", "New Event…|Ctrl+K",
                         "Minimize|Ctrl+M", "Close|Ctrl+W",
                     }));
    // shortcut() gives only the first key of an item, so the second key, Ctrl+N, needs its own
    // check.
    EXPECT_EQ(find(menu, QStringLiteral("New Event…"))->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+K")), QKeySequence(QStringLiteral("Ctrl+N"))}));

    QMenuBar bar;
    menu.attach(bar);
    EXPECT_EQ(bar.actions().size(), 4);
}

TEST(MainMenu, WeekItemsWorkOnlyWhileTheWeekWindowIsActive)
{
    DelegateFixture f;
    auto delegate = f.make();
    delegate->buildMenu();
    MainMenu& menu = *delegate->menu();
    QAction* today = find(menu, QStringLiteral("Today"));
    EXPECT_FALSE(today->isEnabled());
    // The enabled state follows this flag once validate() has run again; right after buildMenu()
    // the week items are off.
    f.weekIsKey = true;
    menu.validate();
    EXPECT_TRUE(today->isEnabled());
    today->trigger();
    find(menu, QStringLiteral("Taller Hours"))->trigger();
    find(menu, QStringLiteral("Fit the Day to the Window"))->trigger();
    find(menu, QStringLiteral("Today's Panel"))->trigger();
    find(menu, QStringLiteral("New Event…"))->trigger();
    // Taller Hours asks for a zoom step of 1, while 0 stands for fitting the day to the window.
    EXPECT_EQ(f.take(), QStringList({QStringLiteral("weekToday"), QStringLiteral("weekZoom 1"),
                                     QStringLiteral("weekZoom 0"), QStringLiteral("showPanel"),
                                     QStringLiteral("showCommand")}));
    // Opening the week window has to stay possible at any time, unlike the items that act inside
    // it.
    EXPECT_TRUE(find(menu, QStringLiteral("Week"))->isEnabled());
}

TEST(MainMenu, TheUpdatesItemShowsAWaitingVersion)
{
    DelegateFixture f;
    auto delegate = f.make();
    delegate->buildMenu();
    MainMenu& menu = *delegate->menu();
    // The title has to change as soon as the reminder is told, as no validate() call follows here,
    // and it has to change back when the session ends.
    f.updater.reminder().willHandleShowingUpdate({QStringLiteral("2.0"), QUrl(QStringLiteral("https://example.com"))},
                                                 false);
    EXPECT_EQ(menu.checkUpdates->text(), QStringLiteral("Update Available: Kelvoy 2.0…"));
    EXPECT_TRUE(menu.checkUpdates->isEnabled());
    f.updater.reminder().willFinishUpdateSession();
    EXPECT_EQ(menu.checkUpdates->text(), QStringLiteral("Check for Updates…"));

    menu.checkUpdates->trigger();
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("log update check requested")});
}

TEST(MainMenu, TheUpdatesItemIsOffWhileNoCheckCanStart)
{
    DelegateFixture f;
    // Declared before the delegate, so it is still alive when the delegate is destroyed; the
    // fixture holds only its address.
    Updater started(false, f.defaults, f.network, QStringLiteral("1.4"), {});
    f.otherUpdater = &started;
    auto delegate = f.make();
    delegate->buildMenu();
    EXPECT_FALSE(started.canCheck());   // no feed address: updates are off
    EXPECT_FALSE(delegate->menu()->checkUpdates->isEnabled());
}

TEST(MainMenu, TheTrayMenuSharesTheApplicationAndViewItemsAndValidatesAsItOpens)
{
    DelegateFixture f;
    Updater started(false, f.defaults, f.network, QStringLiteral("1.4"), {});
    f.otherUpdater = &started;
    auto delegate = f.make();
    delegate->buildMenu();
    const MainMenu& menu = *delegate->menu();
    QMenu& tray = f.surfaces.menu;
    QStringList items;
    for (const QAction* action : tray.actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, QStringList({"About Kelvoy", "Check for Updates…", "-", "Settings…", "-", "Week",
                                  "Today's Panel", "New Event…", "-", "Quit Kelvoy"}));
    // The tray has to hold the very same QAction objects as the menu bar, not copies, so that a
    // new title or enabled state shows in both places.
    for (QAction* action : tray.actions()) {
        if (!action->isSeparator()) {
            EXPECT_EQ(action, find(menu, action->text())) << action->text().toStdString();
        }
    }

    // Sets a wrong state by hand: this updater cannot check, so opening the tray menu has to
    // validate again and turn the item off.
    menu.checkUpdates->setEnabled(true);
    Q_EMIT tray.aboutToShow();
    EXPECT_FALSE(menu.checkUpdates->isEnabled());

    // Drops what was logged so far, so that the comparison below sees the two triggers alone.
    f.take();
    // Positions count the separators: 3 is "Settings…" and 7 is "New Event…".
    tray.actions().at(3)->trigger();
    tray.actions().at(7)->trigger();
    EXPECT_EQ(f.take(), QStringList({QStringLiteral("showSettings"), QStringLiteral("showCommand")}));
}

TEST(MainMenu, TheWindowMenuListsTheOpenWindows)
{
    DelegateFixture f;
    auto delegate = f.make();
    delegate->buildMenu();
    MainMenu& menu = *delegate->menu();
    QWidget week;
    week.setWindowTitle(QStringLiteral("Week"));
    week.show();
    // A tool window is open as well, but must not appear in the list.
    QWidget panel(nullptr, Qt::Tool);
    panel.setWindowTitle(QStringLiteral("Panel"));
    panel.show();
    QMenu* windows = menu.menus().at(3);
    // Opened twice because the list is rebuilt each time: entries from the first opening must be
    // replaced, or "Week" would appear twice.
    for (int opened = 0; opened < 2; ++opened)
        Q_EMIT windows->aboutToShow();
    QStringList titles;
    for (const QAction* action : windows->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, QStringList({QStringLiteral("Minimize"), QStringLiteral("Close"), QStringLiteral("-"),
                                   QStringLiteral("Week")}));
    // The window entries stay out of actions(), which still has the 28 fixed entries, separators
    // included.
    EXPECT_EQ(menu.actions().size(), 28);
}

} // namespace
