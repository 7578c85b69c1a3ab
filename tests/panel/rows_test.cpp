/*
 * Builds day rows, their menus and the event card on store data and checks what a user would see
 * or set off. A test writes calendar files with put, has ready hand back the store, and then
 * fetches an event by title with stored; tests that need no file use the in-memory lunch event.
 * row and card turn an event into the Fields a widget is built from, and a test changes those
 * before building. Popup menus need their answer queued with chooseLater before the click that
 * opens them. Cards report that they are finished through a counter passed by reference.
 */
#include "../store/edit_fixture.h"

#include "base/formats.h"
#include "base/private_files.h"
#include "core/time_text.h"
#include "panel/choice_menu.h"
#include "panel/day_row.h"
#include "panel/event_detail.h"
#include "panel/event_menu.h"
#include "support/artifacts.h"
#include "support/full_disk.h"
#include "ui/colors.h"
#include "ui/plain_button.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

CalEvent::Person person(const QString& name)
{
    CalEvent::Person p;
    p.name = name;
    p.email = name.toLower() + QStringLiteral("@example.com");
    return p;
}

// Picks the menu item with these words once the popped menu shows, or closes it with none.
void chooseLater(const QString& words)
{
    // Call this before the click that opens the menu: callers read the outcome right after click()
    // returns, so the choice has to come from a timer while the popup is open. If no menu is
    // active after 50 ms, nothing happens.
    QTimer::singleShot(50, [words] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions()) {
            if (item->text() == words) {
                // Return on the active item goes through the menu's own key handling, which closes
                // the popup as well as triggering the action; a bare trigger() would leave it
                // open.
                menu->setActiveAction(item);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // Reached when no text matched, which is how an empty string cancels a menu whose items
        // have words.
        menu->close();
    });
}

// Clicks the card's button with these words; they are rebuilt, so looked up each time.
void press(QWidget& card, const QString& words)
{
    for (QAbstractButton* button : card.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == words) {
            // The click may rebuild the card and delete the buttons still in this list, so the
            // loop must end here.
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << words.toStdString();
}

// A separator becomes a dash, so a comparison checks the grouping of the items as well as their
// words and order.
QStringList titles(const QMenu& menu)
{
    QStringList words;
    for (const QAction* item : menu.actions())
        words.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return words;
}

class Rows : public EditFixture {
protected:
    CalEvent lunch()
    {
        return EventBuilder(event(QStringLiteral("l"), QStringLiteral("Lunch"), at(10, 12), 3600))
            .in(QStringLiteral("a:work"), QStringLiteral("Home"));
    }

    // Holds what the row tests have in common, a square marker in day colors at the fixture's
    // time; style, done, action and the callbacks keep their defaults until a test sets them.
    DayRow::Fields row(const CalEvent& e)
    {
        DayRow::Fields f;
        f.event = e;
        f.now = clock;
        f.pal = Palette::day;
        f.shape = CalendarShape::square;
        return f;
    }
};

TEST_F(Rows, DoneRowsAreQuietAndHaveNoAction)
{
    make();
    NextAction join = NextAction::Join{MeetingLink{QUrl(QStringLiteral("https://meet.google.com/abc")), "Meet", true}};
    struct Case {
        const char* name;
        DayRow::Style style;
        bool done;
        NextAction action;
        bool button;
        qreal titleOpacity;
    };
    // A finished row loses its button and fades its title, to 0.6 as a plain row and to 0.7 as a
    // routine. An unfinished one keeps full opacity, and whether it has a button depends on the
    // action: Join and Answer get one, Open does not.
    const QList<Case> cases{
        {"a join that is done", DayRow::Style::plain, true, join, false, 0.6},
        {"a routine that is done", DayRow::Style::routine, true, join, false, 0.7},
        {"a join to come", DayRow::Style::news, false, join, true, 1},
        {"an open action", DayRow::Style::plain, false, NextAction::Open{}, false, 1},
        {"an invitation", DayRow::Style::plain, false, NextAction::Answer{}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayRow::Fields f = row(lunch());
        f.style = c.style;
        f.done = c.done;
        f.action = c.action;
        DayRow view(f, *store);
        EXPECT_EQ(view.actionButton() != nullptr, c.button);
        EXPECT_NEAR(view.titleColor().alphaF(), c.titleOpacity, 1e-3);
        if (c.done) {
            // The marker fades to 0.6 for both styles, even where the routine's title stays at
            // 0.7.
            QColor quiet = qColor(Palette::day.quiet);
            quiet.setAlphaF(0.6f);
            EXPECT_EQ(view.markerColor(), quiet);
        }
    }
}

TEST_F(Rows, TitlesStartAfterTheTimeColumnAndTheMarker)
{
    EXPECT_EQ(DayRow::timeWidth(), TimeText::is24h() ? 44 : 60);
    // The title starts 28 pixels after the time column in either clock form: 44 + 28 = 72 with 24
    // hours, 60 + 28 = 88 otherwise.
    EXPECT_EQ(DayRow::titleInset(), TimeText::is24h() ? 72 : 88);
}

TEST_F(Rows, TheDetailLineNamesTheCallOrElseThePlaceAndWhoElseComes)
{
    CalEvent withCall = lunch();
    withCall.edit().location = QStringLiteral("Cafe Central, Vienna");
    withCall.edit().url = QStringLiteral("https://zoom.us/j/123456789");
    withCall.edit().id = QStringLiteral("call");
    // From here each event is a copy of the one before with a few edits. The earlier ones must
    // keep their own values, since the cases compare them all afterwards, so edit() on a copy may
    // not reach back into its source.
    CalEvent withLink = withCall;
    withLink.edit().id = QStringLiteral("link");
    withLink.edit().url = QStringLiteral("https://example.com/agenda");
    CalEvent one = withLink;
    one.edit().id = QStringLiteral("one");
    one.edit().people = {person(QStringLiteral("Ada Lovelace"))};
    CalEvent seven = one;
    seven.edit().id = QStringLiteral("seven");
    // The list starts empty again, so Ada is not counted and the seven added guests read as 7
    // others; a single guest is shown by first name instead.
    seven.edit().people.clear();
    for (int i = 0; i < 7; ++i)
        seven.edit().people.append(person(QStringLiteral("P%1").arg(i)));
    const QString range = TimeText::range(withCall->start, withCall->end);
    const QString place = QStringLiteral("Cafe Central, Vienna");
    struct Case {
        const char* name;
        CalEvent event;
        QString line;
    };
    for (const Case& c : QList<Case>{{"a call", withCall, range + " · Zoom"},
                                     {"a plain link", withLink, range + " · " + place},
                                     {"one other", one, range + " · " + place + " · Ada"},
                                     {"seven others", seven, range + " · " + place + " · 7 others"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DayRow::meta(c.event), c.line);
    }
}

TEST_F(Rows, ReadsOutAFinishedRoutineAsDoneAndKeepsPictures)
{
    make();
    const CalEvent e = lunch();
    DayRow::Fields f = row(e);
    f.style = DayRow::Style::routine;
    f.done = true;
    DayRow done(f, *store);
    EXPECT_EQ(done.accessibleName(), e.spoken(true, false, std::nullopt) + ", done");
    EXPECT_EQ(done.toolTip(), "Lunch · Home");

    f = row(e);
    f.showMeta = true;
    f.action = NextAction::Answer{};
    DayRow open(f, *store);
    open.resize(320, open.sizeHint().height());
    open.show();
    keepPicture(open, QStringLiteral("panel"), QStringLiteral("row-answer"));
    keepPicture(done, QStringLiteral("panel"), QStringLiteral("row-done"));
}

TEST_F(Rows, TheAnswerMenuHandsOnTheChoiceAndTheLastMenuKeepsItsTargets)
{
    make();
    QStringList answers;
    DayRow::Fields f = row(lunch());
    f.action = NextAction::Answer{};
    f.onAnswer = [&](const QString& answer) { answers.append(answer); };
    DayRow view(f, *store);
    view.resize(320, 40);
    view.show();
    chooseLater(QStringLiteral("Maybe"));
    view.actionButton()->click();
    EXPECT_EQ(answers, QStringList{"tentative"});
    chooseLater(QString());
    view.actionButton()->click();
    EXPECT_EQ(answers, QStringList{"tentative"}) << "a menu closed without a choice calls nothing";
    ASSERT_EQ(ChoiceMenu::targets().size(), 3);
    // Both popups are closed by now, so a target has to keep what it needs to call onAnswer by
    // itself. The first one stands for accepted.
    ChoiceMenu::targets().at(0)->fire();
    EXPECT_EQ(answers, (QStringList{"tentative", "accepted"})) << "the second menu's targets replaced the first's";
}

TEST_F(Rows, TheMenuOffersWhatTheEventAndThePlaceAllow)
{
    put("plan.ics", "UID:plan-1\nSUMMARY:Planning\nURL:https://example.com/doc\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 10)
                        + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 11) + "\n");
    // In iCalendar an all-day DTEND is exclusive, so the 13th to the 14th is a single day. This
    // event has no URL.
    put("allday.ics", "UID:allday-1\nSUMMARY:Holiday\nDTSTART;VALUE=DATE:20260313\nDTEND;VALUE=DATE:20260314\n");
    Store& s = ready();
    const CalEvent planning = stored("Planning");
    const CalEvent holiday = stored("Holiday");
    const QString color = "Color for " + planning->calendarName;
    const QString hide = "Hide " + planning->calendarName;
    struct Case {
        const char* name;
        CalEvent event;
        NextAction action;
        bool here;
        QStringList items;
    };
    // With here set the list gains Delete…, and for the timed event Edit… too; an Open action with
    // a link puts a second Open in front. The holiday lacks Duplicate, Routine and Edit…, and
    // without a URL there is no Copy link to offer.
    const QList<Case> cases{
        {"a row", planning, NextAction::Answer{}, false,
         {"Open", "Duplicate", "-", "Routine", "-", color, hide, "-", "Show in Calendar Folder", "Copy link"}},
        {"the week", planning, NextAction::Open{QUrl("https://example.com/doc")}, true,
         {"Open", "Open", "Edit…", "Duplicate", "-", "Routine", "-", color, hide, "-", "Show in Calendar Folder",
          "Copy link", "-", "Delete…"}},
        {"all day in the week", holiday, NextAction::None{}, true,
         {"Open", "-", color, hide, "-", "Show in Calendar Folder", "-", "Delete…"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventMenu menu{c.event, c.action, [](EventDetail::Mode) {}, [](const NextAction&) {}, c.here};
        EXPECT_EQ(titles(*menu.make(s)), c.items);
    }
}

TEST_F(Rows, MenuItemsActOnTheStoreAndTheCaller)
{
    put("plan.ics", "UID:plan-1\nSUMMARY:Planning\nURL:https://example.com/doc\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 10)
                        + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 11) + "\n");
    Store& s = ready();
    const CalEvent planning = stored("Planning");
    QList<EventDetail::Mode> opened;
    const EventMenu menu{planning, NextAction::None{}, [&](EventDetail::Mode mode) { opened.append(mode); },
                         [](const NextAction&) {}, true};
    const std::unique_ptr<QMenu> popup = menu.make(s);
    // A lambda that returns a pointer can't use ASSERT, so a missing item is recorded as a failure
    // and the first action stands in to let the test run on.
    const auto item = [&](const QString& words) {
        for (QAction* a : popup->actions())
            if (a->text() == words)
                return a;
        ADD_FAILURE() << "no item " << words.toStdString();
        return popup->actions().first();
    };
    item("Edit…")->trigger();
    item("Delete…")->trigger();
    EXPECT_EQ(opened, (QList<EventDetail::Mode>{EventDetail::Mode::edit, EventDetail::Mode::remove}));
    QMenu* colors = item("Color for " + planning->calendarName)->menu();
    ASSERT_NE(colors, nullptr);
    for (QAction* a : colors->actions())
        if (a->text() == "Terracotta")
            a->trigger();
    EXPECT_EQ(s.shape(planning->calendarID), CalendarShape::square);
    item("Copy link")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://example.com/doc");
    item("Routine")->trigger();
    EXPECT_TRUE(s.rhythm().isChosen(planning));
    EXPECT_TRUE(s.rhythm().isUsual(planning));
    // The items are read from a newly built menu, since popup was made before the choice.
    const std::unique_ptr<QMenu> again = menu.make(s);
    EXPECT_TRUE(titles(*again).contains("Let Kelvoy decide")) << "shown once a choice was made";

    CalEvent google = planning;
    google.edit().source = CalEvent::Source::google;
    EXPECT_EQ(EventMenu::elsewhereTitle(google), "Open in Google Calendar");
}

class Detail : public Rows {
protected:
    // The done callback keeps a reference to dones, so the counter must be declared before the
    // card and outlive it. Tests read it to tell a card that finished from one that only changed
    // mode.
    EventDetail::Fields card(const CalEvent& e, EventDetail::Mode mode, int& dones)
    {
        EventDetail::Fields f;
        f.event = e;
        f.now = clock;
        f.shape = CalendarShape::dot;
        f.action = NextAction::Answer{};
        f.mode = mode;
        f.done = [&dones] { ++dones; };
        return f;
    }
};

TEST_F(Detail, SentencesAndTheShortestSave)
{
    CalEvent e = lunch();
    EXPECT_EQ(EventDetail::consequence(e, "future"), "This removes this one and every one after it from your calendar.");
    e.edit().people = {person("Ada Lovelace"), person("Alan Turing")};
    EXPECT_EQ(EventDetail::consequence(e, "one"), "This removes it from your calendar and notifies the guests.");
    EXPECT_EQ(EventDetail::toldWho(e), "2 people");
    e.edit().people.removeLast();
    EXPECT_EQ(EventDetail::toldWho(e), "Ada");
    // An end two minutes after the start is moved out to five: 9:00 to 9:02 is saved as 9:05,
    // while a full hour is left alone.
    EXPECT_EQ(EventDetail::savedEnd(at(10, 9), at(10, 9, 2)), at(10, 9, 5));
    EXPECT_EQ(EventDetail::savedEnd(at(10, 9), at(10, 10)), at(10, 10));
}

TEST_F(Detail, ModesLeaveToViewOrFinishAndTheDeleteKeyOnlyWorksInView)
{
    put("plan.ics", "UID:plan-1\nSUMMARY:Planning\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 10)
                        + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 11) + "\n");
    Store& s = ready();
    const CalEvent planning = stored("Planning");
    int dones = 0;
    EventDetail view(card(planning, EventDetail::Mode::view, dones), s, travel);
    view.show();
    keepPicture(view, QStringLiteral("panel"), QStringLiteral("detail-view"));
    // The key asks first: it switches the card to remove mode, and Keep brings it back to view
    // without counting as finished.
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(view.effectiveMode(), EventDetail::Mode::remove);
    keepPicture(view, QStringLiteral("panel"), QStringLiteral("detail-remove"));
    press(view, "Keep");
    EXPECT_EQ(view.effectiveMode(), EventDetail::Mode::view) << "Keep in a card opened in view goes back";
    EXPECT_EQ(dones, 0);

    // Opened straight in edit, the card has no view to return to, so Cancel calls done. The delete
    // key must leave the mode alone here, where it belongs to editing text.
    EventDetail edit(card(planning, EventDetail::Mode::edit, dones), s, travel);
    edit.show();
    keepPicture(edit, QStringLiteral("panel"), QStringLiteral("detail-edit"));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.effectiveMode(), EventDetail::Mode::edit);
    press(edit, "Cancel");
    EXPECT_EQ(dones, 1) << "Cancel in a card opened in edit finishes it";
}

// The calendar line never widens the card: a long calendar or account name is cut, so the
// title keeps the card's width and shows all of its lines.
TEST_F(Detail, ALongCalendarLineStaysInTheCardAndTheTitleWrapsWhole)
{
    Store& s = ready();
    const QString longAccount = QStringLiteral("first.middle.lastname.team@long-company-name.io");
    ASSERT_EQ(longAccount.size(), 47);
    struct Row {
        const char* name;
        QString calendar;
        QString account;
        Date now;
    };
    const Row table[] = {
        {"long account by day", QStringLiteral("Work"), longAccount, at(10, 12)},
        {"long account by night", QStringLiteral("Work"), longAccount, at(10, 23)},
        {"long calendar and account", QStringLiteral("Quarterly planning and all-hands meetings calendar"), longAccount, at(10, 12)},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        const CalEvent e = EventBuilder(lunch())
                               .titled(QStringLiteral("Quarterly planning review with the whole product team and guests"))
                               .in(QStringLiteral("g:work"), r.calendar)
                               .google(r.account, QStringLiteral("q1"));
        int dones = 0;
        EventDetail::Fields fields = card(e, EventDetail::Mode::view, dones);
        fields.now = r.now;
        EventDetail view(std::move(fields), s, travel);
        view.show();
        // Lets the pending layout run, so the sizes measured below are the final ones.
        QCoreApplication::processEvents();
        // r refers into the array, so the pointer difference is the row's index and the pictures
        // are numbered 0 to 2; iterating by value would break this.
        keepPicture(view, QStringLiteral("panel"), QStringLiteral("detail-long-account-") + QString::number(&r - table));
        EXPECT_EQ(view.width(), 300);
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            const QRect inCard(label->mapTo(&view, QPoint()), label->size());
            EXPECT_TRUE(view.rect().contains(inCard)) << label->text().toStdString();
            if (label->text() == e->title) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the title shows all its lines";
                // With a line height of 16 the bound is 30, which one line can't pass and two
                // lines of 32 do; the 2 leaves room for rounding.
                EXPECT_GT(label->height(), 2 * QFontMetrics(label->font()).height() - 2) << "the title wraps";
            }
        }
    }
}

TEST_F(Detail, TheEditorLabelsItsFieldsAndShowsTimesToTheMinuteInTheLocalesForm)
{
    put("plan.ics", "UID:plan-1\nSUMMARY:Planning\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 10)
                        + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 11) + "\n");
    Store& s = ready();
    int dones = 0;
    EventDetail edit(card(stored("Planning"), EventDetail::Mode::edit, dones), s, travel);
    edit.show();
    QStringList labels;
    for (const QLabel* label : edit.findChildren<QLabel*>()) {
        if (label->isVisible())
            labels.append(label->text());
    }
    for (const char* name : {"Title", "Starts", "Ends"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(name))) << name;
    const QLocale locale = Formats::current().qlocale();
    const QList<QDateTimeEdit*> dates = edit.findChildren<QDateTimeEdit*>();
    ASSERT_EQ(dates.size(), 2);
    for (const QDateTimeEdit* date : dates) {
        SCOPED_TRACE(date->accessibleName().toStdString());
        EXPECT_EQ(date->text(), locale.toString(date->dateTime(), QLocale::ShortFormat));
        EXPECT_FALSE(date->displayFormat().contains(QLatin1Char('s'))) << "no seconds";
    }
    EXPECT_EQ(dates.first()->time(), QTime(10, 0));
    keepPicture(edit, QStringLiteral("panel"), QStringLiteral("detail-edit-labelled"));
}

TEST_F(Detail, ASaveOnAFullDiskShowsTheStoresMessageAndKeepsTheFile)
{
    // The disk comes before put: mounted later, it would cover the folder and hide the file.
    FullDisk disk(root() + "/local/Calendar");
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    put("plan.ics", "UID:plan-1\nSUMMARY:Planning\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 10)
                        + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 11) + "\n");
    const QString plan = root() + "/local/Calendar/plan.ics";
    const auto before = PrivateFiles::read(plan);
    Store& s = ready();
    // Filled only after the file is on the disk and the store is ready, so the save is the step
    // that runs out of space.
    disk.fill();
    int dones = 0;
    EventDetail edit(card(stored("Planning"), EventDetail::Mode::edit, dones), s, travel);
    edit.show();
    press(edit, "Save");
    // The save reports back later, so the test waits up to five seconds for a problem to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.problem().has_value(); }, 5000));
    EXPECT_EQ(edit.problem(), "The calendar file couldn't be written.");
    EXPECT_EQ(edit.effectiveMode(), EventDetail::Mode::edit);
    EXPECT_EQ(dones, 0);
    // The file must read exactly as it did before: a failed write may not cut it short.
    EXPECT_EQ(PrivateFiles::read(plan), before);
}

TEST_F(Detail, AFailedSaveShowsTheStoresMessageAndStaysInEdit)
{
    put("plan.ics", "UID:plan-1\nSUMMARY:Planning\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 10)
                        + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 11) + "\n");
    Store& s = ready();
    // Fetched while the file still exists; removing it afterwards leaves the card with an event
    // the store can no longer save to its file.
    CalEvent gone = stored("Planning");
    QFile::remove(root() + "/local/Calendar/plan.ics");
    int dones = 0;
    EventDetail edit(card(gone, EventDetail::Mode::edit, dones), s, travel);
    edit.show();
    press(edit, "Save");
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.problem().has_value(); }));
    EXPECT_EQ(edit.effectiveMode(), EventDetail::Mode::edit);
    EXPECT_EQ(dones, 0);
    keepPicture(edit, QStringLiteral("panel"), QStringLiteral("detail-failed"));
}

} // namespace
