/*
 * Tests the trip review at three depths. The AwayView cases call its static text functions, or
 * build the view from plain fields and click it, with small builders making trips, nights and home
 * rows from fixed dates. LiveAwayTest runs declines against a store and a fake Google server and
 * records the alerts. AwayWindowTest covers the window that shows, hides and replaces the card. In
 * both fixtures make() calls ready() before it uses the store, so sign-ins and server replies are
 * set up ahead of make().
 */
#include "../store/edit_fixture.h"

#include "core/time_text.h"
#include "panel/away_view.h"
#include "panel/away_window.h"
#include "panel/live_away.h"
#include "support/artifacts.h"
#include "support/drawn_texts.h"
#include "ui/pill_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QTest>

namespace {

// Built on first use and then shared, so the builders and the expected texts reckon with the same
// calendar.
const DayCalendar& days()
{
    static const DayCalendar calendar = DayCalendar::current();
    return calendar;
}

// Tuesday 10 March 2026, 9:30 in Berlin.
Date morning()
{
    return days().date(2026, 3, 10, 9, 30);
}

// Both ends are cut to midnight, and the end day itself belongs to the trip: March 11 and March 15
// read as "March 11 to 15", and equal ends make a trip of one day.
Away trip(Date from, Date to)
{
    Away away;
    away.places = {QStringLiteral("Tokyo")};
    away.from = days().startOfDay(from);
    away.to = days().startOfDay(to);
    return away;
}

// Event ids are the night's id followed by an index, so night("one", 3) holds one0, one1 and one2,
// a day apart from 9:30 on. The "2:00 AM there" text is set by hand and doesn't follow from these
// times.
Away::Night night(const QString& id, int events, bool mine = false,
                  CalEvent::Source source = CalEvent::Source::google)
{
    Away::Night made;
    made.id = id;
    made.title = QStringLiteral("Standup ") + id;
    made.when = QStringLiteral("2:00 AM there");
    made.mine = mine;
    for (int i = 0; i < events; ++i)
        made.events.append(EventBuilder(id + QString::number(i)).titled(made.title).lasting(morning() + i * 86400, 1800).source(source));
    return made;
}

// One event a day at 9:00 from March 11 on. The ids follow the title, so group("Standup", 3)
// begins with Standup0, and its row's widget is found as "home Standup0".
Away::Home group(const QString& title, int events)
{
    Away::Home made;
    for (int i = 0; i < events; ++i)
        made.events.append(EventBuilder(title + QString::number(i))
                               .titled(title)
                               .lasting(days().date(2026, 3, 11 + i, 9), 1800)
                               .in(QStringLiteral("a:work"), QStringLiteral("Work")));
    return made;
}

// The button of a row whose label reads `text`, or none.
QAbstractButton* button(QWidget& view, const QString& text)
{
    // The whole label must match, so a search for "Decline" passes over a pill that reads "Decline
    // all 4".
    for (auto* pill : view.findChildren<PillButton*>())
        if (pill->text() == text)
            return pill;
    return nullptr;
}

} // namespace

TEST(AwayView, TheLeavingWordAndTheEmptyText)
{
    const Date now = morning();
    struct Case {
        const char* name;
        int from, to; // days from today
        QString leaving;
        QString empty;
    };
    const QString running = QStringLiteral("Nothing on your calendar changes for this trip.");
    // Today is Tuesday the 10th, so three days on is Friday the 13th and six days on is Monday the
    // 16th; at ten days the weekday gives way to the date, Mar 20. The trip that ends today has
    // its end at midnight, 9.5 hours before now, and still counts as running, so the end has to be
    // compared by day and not by moment.
    const QList<Case> cases{
        {"tomorrow", 1, 4, QStringLiteral("Leaving tomorrow"), running},
        {"in three days", 3, 5, QStringLiteral("Leaving Friday"), running},
        {"in six days", 6, 8, QStringLiteral("Leaving Monday"), running},
        {"in ten days", 10, 12, QStringLiteral("Leaving Mar 20"), running},
        {"began before today, ends today", -2, 0, QStringLiteral("Away now"), running},
        {"ended yesterday", -4, -1, QStringLiteral("Earlier trip"), QStringLiteral("This trip is over.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Away away = trip(days().addingDays(now, c.from), days().addingDays(now, c.to));
        EXPECT_EQ(AwayView::leaving(away, now), c.leaving);
        EXPECT_EQ(AwayView::emptyText(away, now), c.empty);
    }
}

TEST(AwayView, TheDatesLineNamesTheMonthOnceAndTheTimeDifferenceWhereKnown)
{
    Itinerary itinerary;
    const Away within = trip(days().date(2026, 3, 11), days().date(2026, 3, 15));
    const Away across = trip(days().date(2026, 3, 29), days().date(2026, 4, 2));
    const Away oneDay = trip(days().date(2026, 3, 11), days().date(2026, 3, 11));
    EXPECT_EQ(AwayView::dates(within, itinerary), QStringLiteral("March 11 to 15"));
    EXPECT_EQ(AwayView::dates(across, itinerary), QStringLiteral("March 29 to April 2"));
    EXPECT_EQ(AwayView::dates(oneDay, itinerary), QStringLiteral("March 11"));

    const Itinerary::Place tokyo{QStringLiteral("Tokyo"), QTimeZone("Asia/Tokyo")};
    // A place for the trip's first day is enough to make the time difference appear. Tokyo is 8
    // hours ahead of Berlin on this date, as Berlin is still on winter time.
    itinerary.byDay.insert(Itinerary::key(within.from), tokyo);
    EXPECT_EQ(AwayView::dates(within, itinerary),
              QStringLiteral("March 11 to 15 · ") + itinerary.offsetWords(tokyo, within.from));
    EXPECT_TRUE(AwayView::dates(within, itinerary).endsWith(QStringLiteral("hours ahead")));
}

TEST(AwayView, NightsEndWithTheirStateAndTheNoteGoesWhenNothingIsLeftToDecline)
{
    // Nights run from 23:00 to 7:00 in the place visited. The 7:00 end is built on the same date
    // as the 23:00 start, so it serves as a clock time and not as the following morning.
    EXPECT_EQ(AwayView::nightsTitle(morning()), QStringLiteral("Between ") + TimeText::full(days().date(2026, 3, 10, 23))
                                                    + QStringLiteral(" and ") + TimeText::full(days().date(2026, 3, 10, 7))
                                                    + QStringLiteral(" there"));
    const Away::Night one = night(QStringLiteral("one"), 1);
    const Away::Night four = night(QStringLiteral("four"), 4);
    const Away::Night mine = night(QStringLiteral("mine"), 2, true);
    const Away::Night system = night(QStringLiteral("system"), 1, false, CalEvent::Source::system);
    using End = AwayView::NightEnd;
    EXPECT_EQ(AwayView::nightEnd(one, {}), End::decline);
    EXPECT_EQ(AwayView::declineLabel(one), QStringLiteral("Decline"));
    EXPECT_EQ(AwayView::declineLabel(four), QStringLiteral("Decline all 4"));
    EXPECT_EQ(AwayView::nightEnd(mine, {}), End::mine);
    EXPECT_EQ(AwayView::nightEnd(system, {}), End::answerElsewhere);
    // The declined set outranks what the night is: the same night ends as mine with an empty set
    // and as declined once its id is in it.
    EXPECT_EQ(AwayView::nightEnd(mine, {QStringLiteral("mine")}), End::declined);

    Away away = trip(morning() + 86400, morning() + 4 * 86400);
    away.nights = {one, four, mine, system};
    // With "one" declined, "four" still has a decline to offer. Once both are in the set only
    // "mine" and "system" are left, and neither of them ends in a decline, so the note goes.
    EXPECT_TRUE(AwayView::offersDecline(away, {QStringLiteral("one")}));
    EXPECT_FALSE(AwayView::offersDecline(away, {QStringLiteral("one"), QStringLiteral("four")}));
}

TEST(AwayView, HomeRowsCountTheirEvents)
{
    const Away::Home three = group(QStringLiteral("Standup"), 3);
    const Away::Home single = group(QStringLiteral("Dentist"), 1);
    EXPECT_EQ(AwayView::homeTitle(three), QStringLiteral("Standup (3 times)"));
    EXPECT_EQ(AwayView::homeTitle(single), QStringLiteral("Dentist"));
    // The spoken text is that of the first event, and the count is added only when there is more
    // than one.
    EXPECT_EQ(AwayView::homeSpoken(three), three.events.first().spoken(false, false, std::nullopt) + QStringLiteral(", 3 times"));
    EXPECT_EQ(AwayView::homeSpoken(single), single.events.first().spoken(false, false, std::nullopt));
    EXPECT_EQ(AwayView::homeWhen(three), QStringLiteral("Wed 11, ") + TimeText::full(three.events.first()->start));
}

TEST(AwayView, ListsScrollOnlyWhenTheyWouldStandHigherThanAllowed)
{
    Away away = trip(morning() + 86400, morning() + 4 * 86400);
    for (int i = 0; i < 10; ++i)
        away.nights.append(night(QString::number(i), 1));
    for (int i = 0; i < 5; ++i)
        away.home.append(group(QStringLiteral("Home ") + QString::number(i), 1));
    // Ten nights and five home rows are estimated at 636, which lies between the two limits tried
    // below: at 500 the lists need a scroll area, at 700 they don't.
    EXPECT_EQ(AwayView::listEstimate(away), 636);
    for (const auto& [height, scrolls] : {std::pair{500.0, true}, std::pair{700.0, false}}) {
        SCOPED_TRACE(height);
        AwayView view({.away = away, .now = morning(), .maxListHeight = height});
        EXPECT_EQ(view.scrolls(), scrolls);
        const auto* frame = view.findChild<QScrollArea*>(QStringLiteral("lists"));
        EXPECT_EQ(frame != nullptr, scrolls);
        if (frame) {
            // A scrolling list takes the full height allowed, 500, and not its estimate of 636.
            EXPECT_EQ(frame->height(), 500);
        }
    }
}

TEST(AwayView, EveryControlReachesItsCallback)
{
    Away away = trip(morning() + 86400, morning() + 4 * 86400);
    away.nights = {night(QStringLiteral("one"), 1), night(QStringLiteral("system"), 1, false, CalEvent::Source::system)};
    away.home = {group(QStringLiteral("Standup"), 3)};
    // The callbacks only write to this list and don't close the view, so one view can take all
    // five inputs in turn, with Escape still arriving after Done. Comparing the whole list at the
    // end checks the order and also that no input set off a second callback.
    QStringList calls;
    AwayView view({.away = away,
                   .now = morning(),
                   .onDecline = [&](const Away::Night& n) { calls.append("decline " + n.id); },
                   .onOpen = [&](const CalEvent& e) { calls.append("open " + e->id); },
                   .onOpenElsewhere = [&](const CalEvent& e) { calls.append("elsewhere " + e->id); },
                   .onDone = [&] { calls.append("done"); },
                   .onClose = [&] { calls.append("close"); },
                   .maxListHeight = 800});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    keepPicture(view, QStringLiteral("panel"), QStringLiteral("trip-review-day"));

    QTest::mouseClick(button(view, QStringLiteral("Decline")), Qt::LeftButton);
    // A night from the system source gets this button in place of Decline, and its callback
    // receives the event, system0, and not the night.
    QTest::mouseClick(button(view, QStringLiteral("Show in Calendar Folder")), Qt::LeftButton);
    // The row stands for three events; opening it hands over the first.
    QTest::mouseClick(view.findChild<QWidget*>(QStringLiteral("home Standup0")), Qt::LeftButton);
    QTest::mouseClick(button(view, QStringLiteral("Done")), Qt::LeftButton);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(calls, QStringList({"decline one", "elsewhere system0", "open Standup0", "done", "close"}));
}

TEST(AwayView, LongTitlesAreCutWithAnEllipsisAndKeepTheirRowsTexts)
{
    Away away = trip(morning() + 86400, morning() + 4 * 86400);
    Away::Night longNight = night(QStringLiteral("one"), 3);
    longNight.title = QStringLiteral("Weekly product sync with the leadership team and everyone in sales");
    away.nights = {longNight, night(QStringLiteral("two"), 1)};
    Away::Home home = group(QStringLiteral("Planning with the leadership team about the next two quarters"), 2);
    for (CalEvent& event : home.events)
        event.edit().location = QStringLiteral("1 Ferry Building Marketplace by the long pier on the waterfront, San Francisco");
    away.home = {home, group(QStringLiteral("Dentist"), 1)};
    AwayView view({.away = away, .now = morning(), .maxListHeight = 800});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const DrawnTexts drawn(view);
    // The message after << is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(drawn.overflowing().empty()) << drawn.overflowing().front().text.toStdString();
    for (const QString& title : {QStringLiteral("Weekly product"), QStringLiteral("Planning with")}) {
        SCOPED_TRACE(title.toStdString());
        // Searching by the opening words still finds a title whose end has been cut off.
        const auto shown = drawn.containing(title);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown.front().cut());
    }
    // The night's time and its button keep their whole texts beside the cut title.
    EXPECT_EQ(drawn.containing(QStringLiteral("AM there")).size(), 2u);
    EXPECT_EQ(drawn.containing(QStringLiteral("Decline all 3")).size(), 1u);
    const auto title = drawn.containing(QStringLiteral("Weekly product")).front();
    const auto when = drawn.containing(QStringLiteral("AM there")).front();
    EXPECT_LE(title.box.right(), when.box.left());
    // The short rows show whole.
    EXPECT_FALSE(drawn.containing(QStringLiteral("Dentist")).front().cut());
    keepPicture(view, QStringLiteral("panel"), QStringLiteral("trip-review-long"));
}

TEST(AwayView, ByNight)
{
    Away away = trip(morning() + 86400, morning() + 4 * 86400);
    away.nights = {night(QStringLiteral("one"), 1), night(QStringLiteral("mine"), 2, true)};
    away.home = {group(QStringLiteral("Standup"), 3)};
    AwayView view({.away = away, .now = days().date(2026, 3, 10, 23, 30), .declined = {QStringLiteral("one")}, .maxListHeight = 800});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The night "one" has a single event, so its button would read exactly "Decline"; being in the
    // declined set, it has none.
    EXPECT_FALSE(button(view, QStringLiteral("Decline")));
    EXPECT_TRUE(keepPicture(view, QStringLiteral("panel"), QStringLiteral("trip-review-night")));
}

// Declining against the store, with Google played by the fake server.
class LiveAwayTest : public EditFixture {
protected:
    // Each alert is kept as one string, message and detail joined by " / ", so a single comparison
    // covers both.
    QStringList alerts;

    std::unique_ptr<LiveAway> make(const Away& away)
    {
        ready();
        return std::make_unique<LiveAway>(*store, LiveAway::Fields{.away = away, .maxListHeight = 800,
                                                                  .alert = [this](const QString& message, const QString& detail) {
                                                                      alerts.append(message + " / " + detail);
                                                                  }});
    }

    // Invitations of Ada's work calendar, as Google lists them.
    void invited(const QStringList& eventIDs)
    {
        // Each event has one attendee, marked as the calendar's own person and not yet answered,
        // which makes it an open invitation. The finished list replaces whatever the fake work
        // calendar held before.
        QJsonArray listed;
        for (const QString& id : eventIDs)
            listed.append(QJsonObject{{"id", id}, {"summary", "Sync"},
                                      {"attendees", QJsonArray{QJsonObject{{"email", "ada@example.com"}, {"self", true},
                                                                           {"responseStatus", "needsAction"}}}}});
        google.events["work"] = listed;
    }

    // The id is fixed to "night", the key that the tests look up in declined(). The calendar
    // "work" matches the list filled by invited() and the request paths; the account decides
    // whether the answer goes to Google or is handed off.
    Away::Night googleNight(const QStringList& eventIDs, const QString& account)
    {
        Away::Night made;
        made.id = QStringLiteral("night");
        made.title = QStringLiteral("Sync");
        for (const QString& id : eventIDs)
            made.events.append(fromGoogle(id, "Sync", at(12, 2), "work", account));
        return made;
    }
};

TEST_F(LiveAwayTest, AFailedAnswerEndsWithTheFirstMessageAndTheButtonComesBack)
{
    signIn({"ada@example.com"});
    invited({"ev1", "ev2"});
    // Only ev1 fails, and it comes first in the night, so the test can see whether the loop still
    // goes on to ev2 after an error.
    google.fail("/calendar/v3/calendars/work/events/ev1", FakeGoogle::googleError(404, "Not Found", "notFound"));
    const Away::Night night = googleNight({"ev1", "ev2"}, "ada@example.com");
    Away away = trip(at(11, 0), at(14, 0));
    away.nights = {night};
    auto live = make(away);

    // The coroutine runs up to its first suspension inside this call, so the night is already
    // marked before the event loop has turned. waitFor() then drives the loop until the coroutine
    // ends.
    auto declining = live->decline(night);
    EXPECT_TRUE(live->declined().contains(night.id)); // at once
    QCoro::waitFor(std::move(declining));
    // One failure among the two answers takes the mark off the whole night, although ev2 was
    // declined in the store. The button therefore counts both events again.
    EXPECT_FALSE(live->declined().contains(night.id));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Couldn't decline Sync. / Google Calendar 404")) << alerts.first().toStdString();
    EXPECT_FALSE(google.requestsTo("/calendar/v3/calendars/work/events/ev2").isEmpty()); // the loop went on
    EXPECT_EQ(store->answered().value(night.events[1]->id), "declined");
    EXPECT_TRUE(button(*live->view(), QStringLiteral("Decline all 2")));
}

TEST_F(LiveAwayTest, AHandOffIsNoFailureButDeclinesNothing)
{
    // An account signed in elsewhere: the answer goes to the desktop's calendar program.
    const Away::Night night = googleNight({"ev9"}, "eve@example.com");
    Away away = trip(at(11, 0), at(14, 0));
    away.nights = {night};
    auto live = make(away);

    QCoro::waitFor(live->decline(night));
    // Neither result of a direct answer applies here: there is no alert, since nothing failed, and
    // no declined mark, so the button stays.
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(live->declined().contains(night.id));
    EXPECT_TRUE(button(*live->view(), QStringLiteral("Decline")));
}

TEST_F(LiveAwayTest, ASentDeclineStaysDeclined)
{
    signIn({"ada@example.com"});
    invited({"ev1"});
    const Away::Night night = googleNight({"ev1"}, "ada@example.com");
    Away away = trip(at(11, 0), at(14, 0));
    away.nights = {night};
    auto live = make(away);

    QCoro::waitFor(live->decline(night));
    // Lets the event loop turn, which also carries out deferred deletes, so a widget released with
    // deleteLater() is out of the tree before button() searches it.
    QTest::qWait(10);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(live->declined().contains(night.id));
    EXPECT_FALSE(button(*live->view(), QStringLiteral("Decline")));
}

// The review's window around the card, over the store.
class AwayWindowTest : public EditFixture {
protected:
    QList<CalEvent> opened;

    std::unique_ptr<AwayWindow> make()
    {
        ready();
        return std::make_unique<AwayWindow>(*store, [this](const CalEvent& event) { opened.append(event); });
    }
};

TEST_F(AwayWindowTest, OpensWithTheCardHidesAndOpensAgain)
{
    auto window = make();
    Away away = trip(at(11, 0), at(14, 0));
    away.nights = {night(QStringLiteral("n"), 2)};
    window->showAway(away);
    // A QPointer turns null when its object is deleted, which lets the test tell a destroyed panel
    // from a hidden one after hideAway().
    QPointer<FloatingPanel> first = window->panel();
    ASSERT_TRUE(first);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    EXPECT_TRUE(first->keyable());
    EXPECT_EQ(first->level(), AwayWindow::level);
    ASSERT_TRUE(window->view());
    EXPECT_EQ(first->width(), AwayView::cardWidth);
    EXPECT_TRUE(keepPicture(*first, QStringLiteral("panel"), QStringLiteral("trip-review-window")));

    window->hideAway();
    QTest::qWait(1);
    EXPECT_FALSE(window->panel());
    EXPECT_FALSE(first); // gone, not kept hidden

    window->showAway(away);
    ASSERT_TRUE(window->panel());
    EXPECT_TRUE(window->panel()->isVisible());
    window->showAway(away); // replaces the open one
    QTest::qWait(1);
    // Looks through all top-level widgets because panel() names only the current one; a replaced
    // panel left on the screen would raise the count to two.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return qobject_cast<FloatingPanel*>(w) && w->isVisible(); }),
              1);
}

TEST_F(AwayWindowTest, DoneDismissesTheTripAndClosesOpeningAnEventHandsItOn)
{
    auto window = make();
    Away away = trip(at(11, 0), at(14, 0));
    away.nights = {night(QStringLiteral("n"), 1)};
    away.home = {group(QStringLiteral("Review"), 1)};
    window->showAway(away);
    QAbstractButton* done = button(*window->view()->view(), QStringLiteral("Done"));
    ASSERT_TRUE(done);
    done->click();
    EXPECT_FALSE(window->panel());
    // A trip can have several ids, and Done has to mark each of them in the store.
    for (const QString& id : away.ids())
        EXPECT_TRUE(store->isDismissed(id)) << id.toStdString();

    // showAway() doesn't turn away a trip that has just been dismissed, so the same one serves for
    // the second half.
    window->showAway(away);
    auto* row = window->view()->findChild<QWidget*>(QStringLiteral("home ") + away.home.first().id());
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_FALSE(window->panel());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->id, away.home.first().events.first()->id);
}

TEST_F(AwayWindowTest, ClosesWhenItLosesTheKeyboard)
{
    auto window = make();
    window->showAway(trip(at(11, 0), at(14, 0)));
    // The panel has to be active first; otherwise it would have no keyboard to lose when the other
    // window is activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->panel()));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // panel() is asked afresh on each poll, so no pointer is held to a panel that may be destroyed
    // in between.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->panel(); }));
}

TEST(AwayWindowMeasures, TheListsTakeMostOfTheScreenButNeverUnder160)
{
    // Without a screen a fixed 410 applies. A height of 1000 gives 570, while 400 is so short that
    // the floor of 160 takes over.
    const struct {
        const char* name;
        std::optional<qreal> screenHeight;
        qreal expected;
    } rows[] = {{"no screen", std::nullopt, 410}, {"short screen", 400, 160}, {"tall screen", 1000, 570}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<ScreenInfo> screen;
        if (row.screenHeight) {
            screen.emplace();
            // Both rectangles are set alike, so the result doesn't depend on which of them is
            // read.
            screen->frame = screen->available = QRectF(0, 0, 1440, *row.screenHeight);
        }
        EXPECT_DOUBLE_EQ(AwayWindow::maxListHeight(screen), row.expected);
    }
}
