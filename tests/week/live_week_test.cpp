/*
 * Runs the live week over a real calendar folder, from single pages and the bar up to the whole
 * window and the object that makes windows on demand. Tests write their event files first, then
 * ready() opens the store, and a model, page or window reads from it. The fixtures share that
 * store, a settable clock and the stored defaults, and windows go before the store does. Loading,
 * moving and page turning finish in the event loop, so most results are awaited with waitFor()
 * before they are checked. Page 0 starts on today, Tuesday 10 March, while paged weeks start on
 * Monday.
 */
#include "live_week_fixture.h"

#include "almanac/month_page.h"
#include "almanac/year_page.h"
#include "app/live_week.h"
#include "command/command_alerts.h"
#include "command/move_telling_guests.h"
#include "panel/slide_host.h"
#include "shell/main_menu.h"
#include "support/artifacts.h"
#include "support/desktop_look.h"
#include "ui/window_frame.h"
#include "week/bar_button.h"
#include "week/grid_gestures.h"
#include "week/live_week_bar.h"
#include "week/live_week_columns.h"
#include "week/week_bar.h"
#include "week/week_bar_title.h"
#include "week/week_grid.h"
#include "week/week_model.h"
#include "week/week_window.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <algorithm>

// The clock stands at 9:30, so the 10:00 standup is still ahead and today's headline can name it.
TEST_F(LiveWeekTest, TheBarShowsTodaysHeadlineAndHowFarASlideWent)
{
    put("standup.ics", "UID:standup\nDTSTAMP:20260301T000000Z\nDTSTART;TZID=Europe/Berlin:" + stamp(10, 10)
                           + "\nDTEND;TZID=Europe/Berlin:" + stamp(10, 10, 30) + "\nSUMMARY:Standup\n");
    ready();
    WeekModel& m = makeModel();
    LiveWeekBar live(*store, m, {});
    const WeekBar::Inputs& in = live.bar().inputs();
    EXPECT_EQ(in.offset, 0);
    EXPECT_FALSE(in.heading);
    ASSERT_TRUE(in.headline);
    EXPECT_TRUE(in.headline->contains(QStringLiteral("Standup"))) << in.headline->toStdString();
    EXPECT_TRUE(in.showsModes);
    EXPECT_EQ(in.leadingInset, WeekBar::liveInset);

    // Two days on from 10 March the page starts on the 12th. The headline speaks of today, so it
    // goes as soon as the page starts elsewhere.
    m.slid(2);
    EXPECT_EQ(live.bar().inputs().offset, 2);
    EXPECT_EQ(live.bar().inputs().weekStart, at(12, 0));
    EXPECT_FALSE(live.bar().inputs().headline);

    // No open change: a click on the headline does nothing.
    m.goToday();
    // goToday() has already landed, because the fixture's model lands without an animation. The
    // start is therefore settled before the click and has to be the same after it.
    const Date start = m.start();
    QTest::mouseClick(live.bar().findChild<WeekBarTitle*>(), Qt::LeftButton);
    EXPECT_EQ(m.start(), start);
}

TEST_F(LiveWeekTest, TheBarRollsTodaysPageOnOnlyWhenTheStoresClockPassesMidnight)
{
    ready();
    WeekModel& m = makeModel();
    LiveWeekBar live(*store, m, {});
    // The first tick comes with the clock unchanged and must leave the page alone; the second
    // comes twenty seconds into the next day.
    store->advance();
    EXPECT_EQ(m.start(), at(10, 0)) << "showing the bar and a tick within the day roll nothing";
    clock = calendar.date(2026, 3, 11, 0, 0, 20);
    store->advance();
    EXPECT_EQ(m.start(), at(11, 0));
    // The two counts differ on purpose: the page has drifted one day from where the model began,
    // but it shows the new today, so the bar's offset is 0.
    EXPECT_EQ(m.drift(), 1);
    EXPECT_EQ(live.bar().inputs().offset, 0);
}

TEST_F(LiveWeekTest, TheCurrentPageLoadsItsWeekThenTheStripWhileOtherPagesGetTheirWeekAlone)
{
    // One event in each of three consecutive weeks tells by the loaded titles how far a page
    // reads: the shown week is 20 to 26 April, with a neighbour on either side.
    putInApril("before", "Before", 15);
    putInApril("during", "During", 22);
    putInApril("after", "After", 29);
    ready();
    WeekModel& m = makeModel();
    m.open(calendar.date(2026, 4, 22));
    ASSERT_EQ(m.start(), calendar.date(2026, 4, 20));
    LiveWeekColumns current(*store, travel, m, m.index(), pageCallbacks());
    EXPECT_TRUE(current.isCurrent());
    EXPECT_TRUE(current.feed().events.isEmpty()) << "nothing of the week is loaded yet";
    // The feed is empty until the event loop turns. Three events mean that both neighbouring weeks
    // have arrived too, not just the shown one.
    ASSERT_TRUE(waitFor([&] { return current.page().inputs().events.size() == 3; }));
    EXPECT_FALSE(current.isLoading());
    EXPECT_EQ(titles(current.feed().events), QStringList({"Before", "During", "After"}));
    EXPECT_EQ(current.feed().slide, &m.daySlide());

    // An index 7 higher is the week from 27 April, so of the three events it gets the one on the
    // 29th. The store already holds that week from the strip, which is why nothing is awaited
    // here.
    LiveWeekColumns next(*store, travel, m, m.index() + 7, pageCallbacks());
    EXPECT_FALSE(next.isCurrent());
    EXPECT_EQ(titles(next.feed().events), QStringList({"After"}));
    EXPECT_FALSE(next.feed().slide);
    EXPECT_FALSE(next.feed().fold) << "only today's page folds";

    // A committed slide moves the current page's days and holds the hours it measured.
    m.daySlide().heldHours = WeekLayout::Hours {7, 21};
    // The current page goes from Monday 20 April to Tuesday the 21st and takes over the held
    // hours. The other page is not part of the slide and gets none.
    m.slid(1);
    EXPECT_EQ(current.feed().weekStart, calendar.date(2026, 4, 21));
    EXPECT_EQ(current.feed().hours, (WeekLayout::Hours {7, 21}));
    EXPECT_FALSE(next.feed().hours);
}

// Today's page over days the store holds is laid out once, as it is made; it loads nothing.
TEST_F(LiveWeekTest, APageWhoseDaysAreHeldIsLaidOutOnce)
{
    ready();
    WeekModel& m = makeModel();
    LiveWeekColumns current(*store, travel, m, m.index(), pageCallbacks());
    int evaluations = 0;
    // The connection is made after the page, so its first layout is not counted. A count of 0
    // means that nothing laid it out a second time.
    QObject::connect(&current.page(), &WeekPage::evaluated, [&] { ++evaluations; });
    // Lets queued work run first; without it a second layout still waiting in the event loop would
    // go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(evaluations, 0);
    EXPECT_FALSE(current.isLoading());
}

TEST_F(LiveWeekTest, TodaysPageFoldsTheEarlierDaysOfTheWeek)
{
    struct Row {
        const char* name;
        Date now;
        bool more;
        const char* title;
    };
    // The title depends on whether the working week still has something ahead. At 9:00 on Friday
    // an event at 10:00 keeps the days before it "Earlier this week"; without that event the fold
    // covers "This week". On Saturday even a later event does not change that.
    const Row rows[] = {
        {"Wednesday with more to come", calendar.date(2026, 3, 11, 9), true, "Earlier this week"},
        {"Wednesday with nothing more", calendar.date(2026, 3, 11, 9), false, "Earlier this week"},
        {"Friday with more to come", calendar.date(2026, 3, 13, 9), true, "Earlier this week"},
        {"Friday with nothing more", calendar.date(2026, 3, 13, 9), false, "This week"},
        {"Saturday", calendar.date(2026, 3, 14, 9), true, "This week"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<CalEvent> visible {event("a", "Early", calendar.date(2026, 3, 9, 10))};
        if (row.more)
            visible.append(event("b", "Later today", row.now + 3600));
        // Reading the fold from a time and a list alone needs no store or page, so each row can
        // set its own now.
        const auto fold = LiveWeekColumns::foldAt(row.now, visible, Rhythm());
        ASSERT_TRUE(fold);
        EXPECT_EQ(fold->title, QString::fromUtf8(row.title));
        ASSERT_FALSE(fold->days.isEmpty());
        EXPECT_EQ(fold->days.first().date, calendar.date(2026, 3, 9));
    }
    // Monday has no earlier days of its week to put away and still has an event at 10:00, so there
    // is no fold at all.
    const Date monday = calendar.date(2026, 3, 9, 9);
    EXPECT_FALSE(LiveWeekColumns::foldAt(monday, {event("b", "Later today", monday + 3600)}, Rhythm()))
        << "the week's first day with more to come";
}

TEST_F(LiveWeekTest, MovesAndCopiesReachTheCalendarFolder)
{
    put("review.ics", "UID:review\nDTSTAMP:20260301T000000Z\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 14)
                          + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 15) + "\nSUMMARY:Review\n");
    ready();
    WeekModel& m = makeModel();
    LiveWeekColumns page(*store, travel, m, 0, pageCallbacks());
    const CalEvent review = stored("Review");

    // An empty result means that the move went through. The fourth argument tells a copy from a
    // move: false here, true for the copy below.
    EXPECT_EQ(QCoro::waitFor(page.move(review, at(12, 16), at(12, 17), false, false)), std::nullopt);
    EXPECT_EQ(startsOf("Review"), QList<Date>({at(12, 16)}));
    // The event is fetched again because `review` still carries the times from before the move.
    EXPECT_EQ(QCoro::waitFor(page.move(stored("Review"), at(13, 9), at(13, 10), true, false)), std::nullopt);
    // The copy is counted after another pass, when both events have been read: the moved one on
    // the 12th and its copy on the 13th.
    pass();
    EXPECT_EQ(startsOf("Review").size(), 2);
    EXPECT_TRUE(startsOf("Review").contains(at(13, 9)));
}

TEST_F(LiveWeekTest, AFailedAnswerAsksForItsSentenceInTheNote)
{
    signIn({"ada@example.com"});
    ready();
    WeekModel& m = makeModel();
    LiveWeekColumns page(*store, travel, m, 0, pageCallbacks());
    // The spy and the failing reply have to be in place before the answer is sent, or the note
    // could be missed or the answer accepted.
    QSignalSpy notes(&page, &LiveWeekColumns::noteAsked);
    google.fail("/calendar/v3/calendars/work/events/ev1", FakeGoogle::googleError(500, "Backend Error", "backendError"));
    page.page().inputs().onAnswer(fromGoogle("ev1", "Sync", at(12, 10), "work", "ada@example.com"), "accepted");
    ASSERT_TRUE(waitFor([&] { return notes.count() == 1; }));
    EXPECT_TRUE(notes.first().first().toString().startsWith("Google Calendar 500"));
    // The sentence sent with the signal and the one shown in the grid have to be the same. A
    // failed answer changed nothing, so its note offers no undo.
    const std::optional<WeekNote>& shown = page.page().gridGestures().moves().note();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, notes.first().first().toString());
    EXPECT_FALSE(shown->undo);
}

TEST_F(WeekWindowTest, OpensOnTodayWithTheBarOverThePagesAndKeepsItsFrame)
{
    WeekWindow& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kelvoy"));
    EXPECT_EQ(w.size(), WeekWindow::contentSize);
    EXPECT_EQ(w.minimumSize(), WeekWindow::minimumContent);
    EXPECT_EQ(w.bar().height(), WeekBar::barHeight);
    // The bar takes the top 40 points and the pages the 760 below, which together fill the
    // window's 800.
    EXPECT_EQ(w.pages().geometry(), QRect(0, 40, 1240, 760));
    ASSERT_TRUE(w.currentPage());
    EXPECT_EQ(w.currentPage()->start(), at(10, 0));
    EXPECT_EQ(w.model().mode(), WeekMode::week);

    // Closing is what stores the frame. The next window reads it from the same defaults, so the
    // old one can be gone entirely by then.
    w.setGeometry(100, 120, 1000, 700);
    w.close();
    ASSERT_TRUE(WindowFrame::stored(defaults, WeekWindow::frameKey));
    EXPECT_EQ(*WindowFrame::stored(defaults, WeekWindow::frameKey), QRect(100, 120, 1000, 700));
    window.reset();
    WeekWindow& again = open();
    EXPECT_EQ(again.geometry(), QRect(100, 120, 1000, 700));

    // A frame kept on a screen that is gone comes back onto one.
    WindowFrame::save(defaults, WeekWindow::frameKey, QRect(9000, 9000, 1000, 700));
    // The stored corner at 9000, 9000 is kept as an input, not as a promise: it is enough that the
    // new window's centre lies on the primary screen.
    window.reset();
    const QRect shown = open().geometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(shown.center()));
}

TEST_F(WeekWindowTest, AChosenZoomOpensEveryWeekWithTodayAtTheCurrentHour)
{
    // Both the zoom and the clock are set before the window opens, since the first scroll position
    // is worked out from them.
    defaults.setValue("weekZoom", 3);
    clock = at(10, 14);
    ready();
    WeekWindow& w = open();
    // A page turn is over when the host is no longer busy and there is a current page again; until
    // then currentPage() may be null.
    const auto settled = [&] { return waitFor([&] { return !w.pages().isBusy() && w.currentPage(); }); };
    // The scroll position may be set by queued work, so pending events run before the bar is read.
    const auto scrolled = [&] {
        QCoreApplication::processEvents();
        return w.currentPage()->page().scrollArea()->verticalScrollBar()->value();
    };
    // Puts the given minute three tenths down the viewport and keeps the result within the bar's
    // range. For 14:00 that is minute 840; near the day's start or end the clamp decides instead.
    const auto nowTop = [&](double minute) {
        WeekPage& page = w.currentPage()->page();
        const QScrollBar& bar = *page.scrollArea()->verticalScrollBar();
        return std::clamp(page.layout().y(minute) - 0.3 * page.scrollArea()->viewport()->height(), 0.0,
                          double(bar.maximum()));
    };
    ASSERT_TRUE(settled());
    // If the hours fitted the viewport, the bar would have no range and the positions below would
    // say nothing.
    ASSERT_TRUE(w.currentPage()->page().layout().scrolls);
    EXPECT_GT(scrolled(), 0);
    EXPECT_NEAR(scrolled(), nowTop(14 * 60), 1) << "opened";
    w.model().forward();
    ASSERT_TRUE(settled());
    // This week has no current hour to aim for, so the start of its first hour is at the top.
    const WeekLayout& next = w.currentPage()->page().layout();
    ASSERT_FALSE(next.todayIndex);
    EXPECT_NEAR(scrolled(), next.y(next.startHour * 60.0), 1) << "a week without today opens at its first hour";
    w.model().back();
    ASSERT_TRUE(settled());
    EXPECT_NEAR(scrolled(), nowTop(14 * 60), 1) << "last week, which holds today";
    // Goes away once more so that goToday() has a page to turn and a position to restore.
    w.model().forward();
    ASSERT_TRUE(settled());
    w.model().goToday();
    ASSERT_TRUE(settled());
    EXPECT_NEAR(scrolled(), nowTop(14 * 60), 1) << "today";
}

TEST_F(WeekWindowTest, TheApplicationsMenusSitInTheWindowsMenuBar)
{
    ready();
    MainMenu menu({}, [](QAction*) { return true; });
    WeekWindow::Callbacks callbacks {{}, pageCallbacks()};
    // The window hands its menu bar to this callback, and the callback fills it. A window without
    // entries in the bar ends up without a bar, as the last part shows.
    callbacks.menus = [&menu](QMenuBar& bar) { menu.attach(bar); };
    window = std::make_unique<WeekWindow>(*store, travel, defaults, callbacks, [this] { return clock; });
    window->bringForward(WeekWindow::Presentation::focus);
    ASSERT_TRUE(window->menuBar());
    QStringList titles;
    QStringList view;
    for (QAction* entry : window->menuBar()->actions()) {
        titles.append(entry->text());
        if (entry->text() == u"View")
            for (QAction* item : entry->menu()->actions())
                view.append(item->text());
    }
    EXPECT_EQ(titles, (QStringList {"Kelvoy", "Edit", "View", "Window"}));
    for (const char* item : {"Last Week", "Next Week", "Today", "Taller Hours", "Shorter Hours",
                             "Fit the Day to the Window"})
        EXPECT_TRUE(view.contains(item)) << item;
    // The bar is the menu's room: the week's own content keeps its preferred size below it.
    EXPECT_EQ(window->pages().geometry().bottomRight(),
              QPoint(WeekWindow::contentSize.width() - 1, window->height() - 1));
    // The menu bar adds to the window's height instead of taking from it: measured from the top of
    // the week's own bar, the preferred height is left whole.
    EXPECT_EQ(window->height() - window->bar().geometry().top(), WeekWindow::contentSize.height());

    callbacks.menus = [](QMenuBar&) {};
    window = std::make_unique<WeekWindow>(*store, travel, defaults, callbacks, [this] { return clock; });
    EXPECT_FALSE(window->menuBar()) << "no menus, no bar";
    EXPECT_EQ(window->size(), WeekWindow::contentSize);
}

TEST_F(WeekWindowTest, InScreenshotModeTheWindowShowsInvisiblyFarOffScreen)
{
    ready();
    window = std::make_unique<WeekWindow>(*store, travel, defaults, WeekWindow::Callbacks {{}, pageCallbacks()},
                                          [this] { return clock; });
    // The window is shown as far as Qt is concerned, but with no opacity, far off screen, deaf to
    // the mouse and without taking the focus.
    window->bringForward(WeekWindow::Presentation::invisible);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowOpacity(), 0);
    EXPECT_EQ(window->pos(), QPoint(-30000, -30000));
    EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(window->isActiveWindow());
    window->close();
    EXPECT_FALSE(WindowFrame::stored(defaults, WeekWindow::frameKey)) << "an invisible window keeps no frame";
}

TEST_F(WeekWindowTest, AWindowBeingReplacedKeepsNoFrame)
{
    WeekWindow& w = open();
    // Has to come before close(), which would otherwise store the frame set on the next line.
    w.forgetFrame();
    w.setGeometry(50, 60, 900, 600);
    w.close();
    EXPECT_FALSE(WindowFrame::stored(defaults, WeekWindow::frameKey));
}

TEST_F(WeekWindowTest, EditUndoReachesTheWindowsStackWhereverTheFocusIs)
{
    WeekWindow& w = open();
    int undone = 0;
    // Counts its undos and does nothing else. Pushing a command runs redo() at once, which is why
    // only undo() is counted. The stack owns the command from then on.
    struct Counted final : QUndoCommand {
        int& count;
        explicit Counted(int& c) : count(c) {}
        void undo() override { ++count; }
    };
    w.undoStack().push(new Counted(undone));
    QApplication::setActiveWindow(&w);
    // The focus goes to the bar, away from the grid, so the menu has to find the stack through the
    // active window.
    w.bar().setFocus();
    MainMenu menu({}, [](QAction*) { return true; });
    for (QAction* action : menu.actions()) {
        if (action->text() == QStringLiteral("Undo"))
            action->trigger();
    }
    EXPECT_EQ(undone, 1);
}

TEST_F(WeekWindowTest, ABlockDraggedInTheWindowMovesAndEditUndoPutsItBack)
{
    put("standup.ics", "UID:standup\nDTSTAMP:20260301T000000Z\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 14)
                           + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 15) + "\nSUMMARY:Standup\n");
    WeekWindow& w = open();
    ASSERT_TRUE(waitFor([&] { return !w.currentPage()->page().layout().items.isEmpty(); }));
    WeekPage& page = w.currentPage()->page();
    WeekGrid& grid = page.grid();
    // The block's centre is in content coordinates and has to be mapped to the grid widget, which
    // may be scrolled.
    const QPoint from = grid.fromContent(grid.itemRect(0).center()).toPoint();
    // One hour's height further down turns 14:00 into 15:00.
    const QPoint to = from + QPoint(0, int(std::round(page.layout().hourHeight)));
    QTest::mousePress(&grid, Qt::LeftButton, {}, from);
    // A first short move starts the drag before the pointer goes to its goal, as a hand would do
    // it.
    QTest::mouseMove(&grid, from + QPoint(0, 6));
    QTest::mouseMove(&grid, to);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, to);
    // The store shows the moved block as soon as its pass publishes; the move itself, and with
    // it the undo entry, ends once the pass has also put its files down.
    ASSERT_TRUE(waitFor([&] { return startsOf("Standup") == QList<Date>{at(12, 15)} && w.undoStack().count() == 1; }));
    EXPECT_EQ(w.undoStack().undoText(), QStringLiteral("Move Event"));

    QApplication::setActiveWindow(&w);
    MainMenu menu({}, [](QAction*) { return true; });
    for (QAction* action : menu.actions()) {
        if (action->text() == QStringLiteral("Undo"))
            action->trigger();
    }
    ASSERT_TRUE(waitFor([&] { return startsOf("Standup") == QList<Date>{at(12, 14)}; }));
    // An undone command normally still counts in the stack, ready for redo. A count of 0 says that
    // this entry has left it altogether.
    EXPECT_EQ(w.undoStack().count(), 0);
}

TEST_F(WeekWindowTest, SidewaysStepsSlideTheWeekByDaysAndPagingTurnsWeeks)
{
    WeekWindow& w = open();
    QTest::qWait(50);
    SlideHost& host = w.pages();
    SlideHost::Scroll step;
    // Only the first step opens the gesture; the flag is cleared before the same step is sent
    // again. The travel adds up to -50 - 50 - 40 = -140.
    step.began = true;
    step.inside = true;
    step.dx = -50;
    host.track(step);
    step.began = false;
    host.track(step);
    step.dx = -40;
    host.track(step);
    EXPECT_EQ(w.model().daySlide().reach(), 7);
    SlideHost::Scroll end;
    end.ended = true;
    end.inside = true;
    host.track(end);
    // The landing is animated. Its days are in the model once the drift is set, and the slide is
    // at rest once landing() is false.
    ASSERT_TRUE(waitFor([&] { return w.model().drift() != 0 && !w.model().daySlide().landing(); }));
    // At least one day, because the speed of the last steps may carry the slide further. The page
    // index stays 0: a slide changes the drift, not the page.
    EXPECT_GE(w.model().drift(), 1);
    EXPECT_EQ(w.model().index(), 0);
    EXPECT_EQ(w.currentPage()->start(), w.model().start());

    w.model().forward();
    ASSERT_TRUE(waitFor([&] { return !host.isBusy(); }));
    // Paging drops the odd days of the slide and starts on the first day of a week again.
    EXPECT_EQ(w.model().start(), WeekModel::weekStart(w.model().start()));
    EXPECT_EQ(w.currentPage()->start(), w.model().start());
}

TEST_F(WeekWindowTest, LooksRightByDayAndByNightInEachMode)
{
    put("standup.ics", "UID:standup\nDTSTAMP:20260301T000000Z\nDTSTART;TZID=Europe/Berlin:" + stamp(10, 10)
                           + "\nDTEND;TZID=Europe/Berlin:" + stamp(10, 10, 30) + "\nSUMMARY:Standup\n");
    putInApril("dentist", QStringLiteral("Dentist"), 15);
    for (const auto& [name, hour] : {std::pair("day", 9), std::pair("night", 22)}) {
        clock = at(10, hour);
        // The store is made anew so that it starts at this pass's hour. The window of the pass
        // before is already gone at this point, since it reads from the store.
        store.reset();
        ready();
        WeekWindow& w = open();
        QTest::qWait(100);
        const QString time = QLatin1String(name);
        EXPECT_TRUE(keepPicture(w, QStringLiteral("week"), QStringLiteral("window-") + time));
        // The month and year pages once their year is read.
        w.model().setMode(WeekMode::month);
        // The page is fetched again on every try, because switching the mode can leave the window
        // without a current page for a moment.
        ASSERT_TRUE(waitFor([&] {
            const LiveWeekColumns* page = w.currentPage();
            return page && page->monthPage() && !page->monthPage()->almanac().days().isEmpty();
        }));
        EXPECT_TRUE(keepPicture(w, QStringLiteral("week"), QStringLiteral("window-month-") + time));
        w.model().setMode(WeekMode::year);
        ASSERT_TRUE(waitFor([&] {
            const LiveWeekColumns* page = w.currentPage();
            return page && page->yearPage() && !page->yearPage()->almanac().days().isEmpty();
        }));
        EXPECT_TRUE(keepPicture(w, QStringLiteral("week"), QStringLiteral("window-year-") + time));
        window.reset();
    }
}

// The desktop turning dark, or the setting changed, restyles the window, which draws its pages
// again at once; a restyle in the same look, which every refresh brings, leaves them be.
TEST_F(WeekWindowTest, ALookChangedWhileItShowsRedrawsItsPagesAtOnce)
{
    DesktopLook look;
    WeekWindow& w = open();
    QTest::qWait(100);
    WeekPage& page = w.currentPage()->page();
    // Paper alone, near the right edge: in the header strip and halfway down the grid.
    const auto lightness = [&page] {
        // Samples the picture nine tenths across, 4 pixels from the top and at half height.
        // Lightness runs from 0 to 255, so the bounds 200 and 80 leave a wide gap between paper by
        // day and by night.
        const QImage shown = page.grab().toImage();
        const int x = shown.width() * 9 / 10;
        return std::pair(shown.pixelColor(x, 4).lightness(), shown.pixelColor(x, shown.height() / 2).lightness());
    };
    // The spy starts after the wait above, so evaluations from opening the window are not counted.
    const QSignalSpy evaluated(w.currentPage(), &LiveWeekColumns::evaluated);
    w.style();
    QTest::qWait(50);
    EXPECT_TRUE(evaluated.isEmpty()) << "the same look leaves the pages be";
    const auto [strip, grid] = lightness();
    EXPECT_GT(strip, 200);
    EXPECT_GT(grid, 200);

    look.dark = true;
    w.style();
    ASSERT_TRUE(waitFor([&] { return !evaluated.isEmpty(); }));
    const auto [nightStrip, nightGrid] = lightness();
    EXPECT_LT(nightStrip, 80);
    EXPECT_LT(nightGrid, 80);
}

TEST_F(WeekWindowTest, TheSwitchShowsMonthAndYearPagesThatPageAndFillOnceTheirYearIsRead)
{
    putInApril("dentist", QStringLiteral("Dentist"), 15);
    WeekWindow& w = open();
    QTest::qWait(50);
    WeekBar& bar = w.bar().bar();
    // Finds a mode button by its label; null when there is none, which the first check catches
    // before a click would use it.
    const auto button = [&](const QString& text) {
        for (BarButton* b : bar.findChildren<BarButton*>())
            if (b->text() == text)
                return b;
        return static_cast<BarButton*>(nullptr);
    };
    ASSERT_TRUE(button(QStringLiteral("Month")));
    EXPECT_TRUE(button(QStringLiteral("Month"))->isVisibleTo(&w));
    EXPECT_TRUE(w.pages().slides());

    QTest::mouseClick(button(QStringLiteral("Month")), Qt::LeftButton);
    EXPECT_EQ(w.model().mode(), WeekMode::month);
    EXPECT_FALSE(w.pages().slides()) << "a sideways swipe turns months";
    LiveWeekColumns* page = w.currentPage();
    ASSERT_TRUE(page && page->monthPage());
    EXPECT_EQ(page->shownPage(), page->monthPage());
    EXPECT_EQ(page->monthPage()->month(), calendar.date(2026, 3, 1));
    // The click has returned but the event loop has not turned since, so the year cannot have
    // arrived yet.
    EXPECT_TRUE(page->monthPage()->almanac().days().isEmpty()) << "drawn empty until the year is read";
    ASSERT_TRUE(waitFor([&] { return !page->monthPage()->almanac().days().isEmpty(); }));
    EXPECT_TRUE(store->almanacs().contains(2026));
    EXPECT_EQ(bar.inputs().heading, QStringLiteral("March 2026"));

    w.model().forward();
    ASSERT_TRUE(waitFor([&] { return !w.pages().isBusy(); }));
    // Paging brings another page to the front, so the pointer is fetched again instead of being
    // kept across the turn.
    page = w.currentPage();
    EXPECT_EQ(page->monthPage()->month(), calendar.date(2026, 4, 1));
    EXPECT_EQ(bar.inputs().heading, QStringLiteral("April 2026"));
    // In this mode the offset counts months: April is one on from March. The year was read for
    // March already, so April's news is there without waiting.
    EXPECT_EQ(bar.inputs().offset, 1);
    const Date dentist = calendar.date(2026, 4, 15);
    EXPECT_FALSE(page->monthPage()->almanac().day(dentist).news.isEmpty());

    // A single click opens nothing; a double click opens the day's week.
    const QPoint cell = page->monthPage()->elementArea(14).center().toPoint();
    QTest::mouseClick(page->monthPage(), Qt::LeftButton, {}, cell);
    // Gives a wrongly queued opening the time to happen before the mode is checked.
    QTest::qWait(20);
    EXPECT_EQ(w.model().mode(), WeekMode::month);
    QTest::mouseDClick(page->monthPage(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(waitFor([&] { return w.model().mode() == WeekMode::week; }));
    ASSERT_TRUE(w.currentPage());
    EXPECT_EQ(w.currentPage()->shownPage(), &w.currentPage()->page());
    // The page may start on any day of its week, so what counts is that 15 April lies 0 to 6 days
    // after its start.
    const int into = WeekModel::days(w.currentPage()->start(), dentist);
    EXPECT_TRUE(into >= 0 && into < 7) << into;

    QTest::mouseClick(button(QStringLiteral("Year")), Qt::LeftButton);
    EXPECT_EQ(w.model().mode(), WeekMode::year);
    EXPECT_FALSE(w.pages().slides());
    page = w.currentPage();
    ASSERT_TRUE(page && page->yearPage());
    EXPECT_EQ(page->yearPage()->year(), 2026);
    EXPECT_EQ(bar.inputs().heading, QStringLiteral("2026"));
    w.model().forward();
    ASSERT_TRUE(waitFor([&] { return !w.pages().isBusy(); }));
    page = w.currentPage();
    EXPECT_EQ(page->yearPage()->year(), 2027);
    EXPECT_EQ(bar.inputs().heading, QStringLiteral("2027"));
    // Turning to a year that is not held yet starts its reading; the page itself is there before
    // that ends.
    ASSERT_TRUE(waitFor([&] { return store->almanacs().contains(2027); })) << "the new year is read";

    // One click on a day of the year opens its week.
    YearPage& year = *page->yearPage();
    const YearPage::Layout layout = year.layout();
    const QPointF point = layout.cell(6, 2, 3).center();
    // The date under the cell is asked from the page, not written down here, so the test holds for
    // whatever day the layout puts there. A point without a day would give nothing.
    const std::optional<Date> day = year.day(point, layout);
    ASSERT_TRUE(day);
    QTest::mouseClick(&year, Qt::LeftButton, {}, point.toPoint());
    ASSERT_TRUE(waitFor([&] { return w.model().mode() == WeekMode::week; }));
    const int intoYear = WeekModel::days(w.currentPage()->start(), *day);
    EXPECT_TRUE(intoYear >= 0 && intoYear < 7) << intoYear;
}

// Adds the object that makes and drops week windows, plus a plain widget in the role of the
// settings window. The tests show, close and rebuild windows through it and never build one
// themselves.
class LiveWeekWindowsTest : public LiveWeekTest {
protected:
    std::unique_ptr<LiveWeek> week;
    QWidget settings;

    // The windows let go go before the store they read.
    void TearDown() override
    {
        week.reset();
        // A closed window waits for a deferred delete, which would otherwise be carried out after
        // the store is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiveWeekTest::TearDown();
    }

    LiveWeek& make()
    {
        ready();
        week = std::make_unique<LiveWeek>(*store, travel, defaults,
                                          LiveWeek::Host {.callbacks = [this] { return WeekWindow::Callbacks {{}, pageCallbacks()}; },
                                                          .shownSettings = [this]() -> QWidget* {
                                                              // A hidden settings window counts as none, so the
                                                              // week gives way to it only while it shows.
                                                              return settings.isVisible() ? &settings : nullptr;
                                                          }});
        return *week;
    }
};

TEST_F(LiveWeekWindowsTest, OneWindowIsMadeOnDemandAndLetGoWhenItCloses)
{
    LiveWeek& w = make();
    EXPECT_FALSE(w.model());
    w.showWeek(true);
    WeekWindow* first = w.window();
    ASSERT_TRUE(first);
    w.showWeek(false);
    EXPECT_EQ(w.window(), first) << "a second show builds nothing";
    // Paging away and storing an almanac give the close something to clear: neither may be left
    // for the next window.
    first->model().forward();
    store->setAlmanacs({{2026, Almanac::empty()}});

    QPointer<WeekWindow> closed(first);
    first->close();
    // The window is given up at once, but the object lives until its deferred delete is sent, as
    // it cannot be destroyed within its own close. The QPointer turns null when that happens.
    EXPECT_FALSE(w.window());
    EXPECT_TRUE(store->almanacs().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed) << "the window goes once its close is over";

    w.showWeek(true);
    EXPECT_EQ(w.model()->index(), 0) << "a new window opens on today";
    // No clock is passed to this object, so the new model starts on the machine's own today and
    // not on the fixture's 10 March.
    EXPECT_EQ(w.model()->start(), calendar.startOfDay(Date::now()));
}

TEST_F(LiveWeekWindowsTest, ADayIsShownOnItsWeekPageWithTheKeyboard)
{
    LiveWeek& w = make();
    // Days are added by the calendar and not as seconds: 23 days from 10 March cross the change to
    // summer time in Berlin, which would shift midnight by an hour. The result is 2 April, 15:00.
    const Date day = calendar.addingDays(calendar.startOfDay(store->now()), 23) + 15 * 3600;
    w.showDay(day);
    ASSERT_TRUE(w.window());
    EXPECT_TRUE(w.window()->isVisible());
    EXPECT_FALSE(w.window()->testAttribute(Qt::WA_ShowWithoutActivating));
    const Date first = w.model()->start(w.model()->index());
    EXPECT_LE(first, day);
    // Together with the line above: the day lies from the page's first midnight up to, but not
    // including, the one seven days later.
    EXPECT_GT(calendar.addingDays(first, 7), day);

    // Shown again from the open window, it turns back to an earlier day.
    w.showDay(store->now());
    EXPECT_LE(w.model()->start(w.model()->index()), store->now());
}

TEST_F(LiveWeekWindowsTest, AWeekShownWithoutFocusStaysBehindTheSettingsWindow)
{
    LiveWeek& w = make();
    // Has to be showing before the week is, since its visibility is looked up when the week is
    // shown.
    settings.show();
    w.showWeek(false);
    ASSERT_TRUE(w.window());
    EXPECT_TRUE(w.window()->isVisible());
    EXPECT_TRUE(w.window()->testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(LiveWeekWindowsTest, ANewWeekStartReplacesAShownWindowInItsFrameAndDropsAHiddenOne)
{
    LiveWeek& w = make();
    w.showWeek(true);
    w.window()->setGeometry(80, 90, 1000, 700);
    QTest::qWait(500);
    WeekWindow* before = w.window();
    // A window that shows is replaced by a new one in the same place. A hidden one, as below, is
    // only dropped, and the next show would make another.
    w.rebuildWeek();
    ASSERT_TRUE(w.window());
    EXPECT_NE(w.window(), before);
    EXPECT_EQ(w.window()->geometry(), QRect(80, 90, 1000, 700));

    w.window()->hide();
    w.rebuildWeek();
    EXPECT_FALSE(w.window());
}
