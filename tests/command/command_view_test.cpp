/*
 * Drives the real command bar with key presses and mouse clicks and checks what it hands on, shows
 * and draws. Each Bar builds a visible CommandView at a fixed Wednesday 10:00 and wires its
 * callbacks to a Record, so a test types, presses a key and then reads the record. Further tests
 * look at the buttons, the caret and the places of drawn texts, and some keep pictures of the bar.
 */
#include "command/command_view.h"

#include "support/artifacts.h"
#include "support/drawn_texts.h"
#include "ui/pill_button.h"

#include "command_moments.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace command_moments;
using namespace testing_events;

namespace {

// What the bar handed on, callback by callback.
struct Record {
    QList<Phrase> added;
    QStringList joined;
    int shared = 0;
    int closed = 0;
    QList<Intent> intents;
    QStringList opened;
    int beeps = 0;
};

// A bar at Wednesday 10:00 whose callbacks write into a record; `blocked` names titles the
// store refuses to move.
struct Bar {
    // Declared before the view so that it is destroyed after it: the view's callbacks write into
    // the record.
    Record record;
    std::unique_ptr<CommandView> view;

    explicit Bar(QList<CalEvent> events = {}, std::optional<CommandBar::Preset> preset = std::nullopt,
                 QStringList blocked = {})
    {
        // The callbacks capture `this`, so a Bar has to stay where it was built; a moved one would
        // leave them writing into the old place.
        CommandView::Callbacks callbacks;
        callbacks.onAdd = [this](const Phrase& phrase) { record.added.append(phrase); };
        callbacks.onJoin = [this](const CalEvent& event) { record.joined.append(event->title); };
        callbacks.onShare = [this] { ++record.shared; };
        callbacks.onClose = [this] { ++record.closed; };
        callbacks.onIntent = [this](const Intent& intent) { record.intents.append(intent); };
        callbacks.onOpen = [this](const CalEvent& event) { record.opened.append(event->title); };
        callbacks.beep = [this] { ++record.beeps; };
        // The list is captured by value because the parameter is gone once the constructor
        // returns. A returned sentence means refused, nullopt means the move may go ahead.
        callbacks.blocker = [blocked](const CalEvent& event) -> std::optional<QString> {
            if (blocked.contains(event->title))
                return QStringLiteral("Can't move this one.");
            return std::nullopt;
        };
        view = std::make_unique<CommandView>(CommandView::Fields{QString(), wednesday(), std::move(events), preset, false, {}},
                                             std::move(callbacks));
        // Buttons count as visible only inside a shown window, and several tests ask for that.
        view->show();
    }

    // Keys go to the input field itself, one at a time, so the bar reads the phrase again as it
    // grows, as it would for a user.
    void type(const QString& text) { QTest::keyClicks(view->field(), text); }
    void press(Qt::Key key) { QTest::keyClick(view->field(), key); }
};

} // namespace

TEST(CommandView, TypedPhraseAndReturnAdd)
{
    Bar bar;
    // The field has to hold the focus without a click, so typing can start at once.
    EXPECT_EQ(bar.view->focusWidget(), bar.view->field());
    EXPECT_EQ(bar.view->heading(), "ADD, FIND OR CHANGE");
    bar.type(QStringLiteral("lunch with sam 1pm"));
    bar.press(Qt::Key_Return);
    ASSERT_EQ(bar.record.added.size(), 1);
    EXPECT_EQ(shown(bar.record.added.first().start), "09-30 13:00");
    EXPECT_EQ(bar.record.added.first().raw, "lunch with sam 1pm");
    EXPECT_TRUE(bar.record.intents.isEmpty());
}

TEST(CommandView, EscapeClosesFromEveryState)
{
    // The three texts stand for an empty bar, a new event and a change to an existing one.
    for (const QString& text : {QString(), QStringLiteral("lunch"), QStringLiteral("move gym to 8")}) {
        SCOPED_TRACE(text.toStdString());
        Bar bar;
        bar.type(text);
        bar.press(Qt::Key_Escape);
        EXPECT_EQ(bar.record.closed, 1);
        EXPECT_TRUE(bar.record.added.isEmpty());
    }
}

TEST(CommandView, ReturnWithoutATimeDoesNothing)
{
    Bar bar;
    bar.type(QStringLiteral("lunch with sam"));
    const auto buttons = bar.view->findChildren<PillButton*>();
    const auto add = std::find_if(buttons.begin(), buttons.end(), [](PillButton* b) { return b->text() == "Add"; });
    ASSERT_NE(add, buttons.end());
    EXPECT_FALSE((*add)->isEnabled());
    bar.press(Qt::Key_Return);
    EXPECT_TRUE(bar.record.added.isEmpty());
    // A phrase that merely lacks a time is unfinished, not refused, so there is no beep; a refused
    // change does beep.
    EXPECT_EQ(bar.record.beeps, 0);
}

TEST(CommandView, EmptyReturnJoinsACallDueSoonElseCopiesFreeTime)
{
    struct Row {
        const char* name;
        int minutesAhead;
        bool joins;
    };
    // The limit for joining lies between 9 and 11 minutes ahead. The third call began at 9:55 and
    // runs until 10:25, so it can still be joined.
    for (const Row& row : {Row{"in 9 minutes", 9, true}, Row{"in 11 minutes", 11, false}, Row{"started", -5, true}}) {
        SCOPED_TRACE(row.name);
        Bar bar({EventBuilder(minutes("Standup", wednesday() + row.minutesAhead * 60.0, 30, "standup")).call()});
        bar.press(Qt::Key_Return);
        EXPECT_EQ(bar.record.joined, row.joins ? QStringList{"Standup"} : QStringList{});
        // Return on an empty bar does one of the two, never both: it joins the call or copies free
        // time.
        EXPECT_EQ(bar.record.shared, row.joins ? 0 : 1);
    }
}

TEST(CommandView, ReturnOnAChangeHandsItOnUnlessRefused)
{
    const QList<CalEvent> events{minutes("Gym", wednesday(17), 60, "gym"), minutes("Lunch", wednesday(12), 60, "lunch")};
    struct Row {
        const char* text;
        QStringList blocked;
        int intents;
        int beeps;
    };
    // A refusal stops a move but not a cancellation: "cancel lunch" goes through with Lunch
    // blocked. Moving an unknown title also beeps and hands nothing on.
    for (const Row& row : {Row{"move gym to 6pm", {}, 1, 0}, Row{"move gym to 6pm", {"Gym"}, 0, 1},
                           Row{"cancel lunch", {"Lunch"}, 1, 0}, Row{"move yoga to 6pm", {}, 0, 1}}) {
        SCOPED_TRACE(row.text);
        Bar bar(events, std::nullopt, row.blocked);
        bar.type(QString::fromUtf8(row.text));
        // Even "move yoga" counts as a change although no such event exists, which keeps it from
        // being added as a new event.
        ASSERT_TRUE(bar.view->intent().has_value());
        EXPECT_EQ(bar.view->heading(), bar.view->intent()->label().toUpper());
        bar.press(Qt::Key_Return);
        EXPECT_EQ(bar.record.intents.size(), row.intents);
        EXPECT_EQ(bar.record.beeps, row.beeps);
        EXPECT_TRUE(bar.record.added.isEmpty());
    }
}

TEST(CommandView, APresetReadsOnlyNewEvents)
{
    Bar bar({minutes("Lunch", wednesday(12), 60, "lunch")},
            CommandBar::Preset{at(2026, 10, 1, 14), at(2026, 10, 1, 14, 45)});
    EXPECT_EQ(bar.view->heading(), "NEW EVENT");
    bar.type(QStringLiteral("cancel lunch"));
    // Without a preset these words would be a change to the Lunch event; with one they are just
    // the title of a new event.
    EXPECT_FALSE(bar.view->intent().has_value());
    EXPECT_EQ(bar.view->heading(), "NEW EVENT");
    bar.press(Qt::Key_Return);
    ASSERT_EQ(bar.record.added.size(), 1);
    // No time was typed, so the start and the 45 minutes both come from the slot.
    EXPECT_EQ(shown(bar.record.added.first().start), "10-01 14:00");
    EXPECT_EQ(bar.record.added.first().minutes, 45);
}

TEST(CommandView, MoveToRewritesTheTypedTime)
{
    // Coffee at 14:00 takes the default 30 minutes and would run into the review at 14:15. The
    // nearest free start is 13:45, as it ends exactly when the review begins.
    Bar bar({minutes("Review", wednesday(14, 15), 45, "review")});
    bar.type(QStringLiteral("coffee 2pm"));
    const auto buttons = bar.view->findChildren<PillButton*>();
    // The button's label goes on after "Move to ", so only its beginning is compared.
    const auto moveTo = std::find_if(buttons.begin(), buttons.end(),
                                     [](PillButton* b) { return b->text().startsWith("Move to "); });
    ASSERT_NE(moveTo, buttons.end());
    EXPECT_TRUE((*moveTo)->isVisible());
    (*moveTo)->click();
    EXPECT_EQ(bar.view->text(), "coffee 1:45pm");
    EXPECT_EQ(shown(bar.view->understood().start), "09-30 13:45");
}

TEST(CommandView, MoveToLeavesTheCaretAfterTheRewrittenPhrase)
{
    Bar bar({minutes("Review", wednesday(14, 15), 45, "review")});
    // Without an active window, QApplication::focusWidget() would give null and the focus check
    // below could not hold.
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar.view.get()));
    bar.type(QStringLiteral("coffee 2pm"));
    const auto buttons = bar.view->findChildren<PillButton*>();
    const auto moveTo = std::find_if(buttons.begin(), buttons.end(),
                                     [](PillButton* b) { return b->text().startsWith("Move to "); });
    ASSERT_NE(moveTo, buttons.end());
    // A real press and release, unlike click(), can take the focus away from the field, which is
    // the case to test here.
    QTest::mouseClick(*moveTo, Qt::LeftButton, {}, (*moveTo)->rect().center());
    ASSERT_EQ(bar.view->text(), "coffee 1:45pm");
    EXPECT_EQ(QApplication::focusWidget(), bar.view->field());
    // Selected text would be replaced by the next key, so the rewritten phrase must be left
    // unselected with the caret at its end.
    EXPECT_FALSE(bar.view->field()->hasSelectedText());
    EXPECT_EQ(bar.view->field()->cursorPosition(), bar.view->text().size());
    bar.type(QStringLiteral(" at the park"));
    EXPECT_EQ(bar.view->text(), "coffee 1:45pm at the park");
}

TEST(CommandView, LongTextsAreCutAtTheirPlaces)
{
    const QString call = QStringLiteral("Weekly sync about the migration of the billing platform to the new cluster");
    CalEvent now = minutes(call, wednesday(9, 50), 60, "call");
    // The link makes this event a call. It runs from 9:50 to 10:50, so it is the one to join at
    // 10:00, and its long title has to fit.
    now.edit().url = QStringLiteral("https://meet.google.com/abc-defg-hij");
    const QString clash = QStringLiteral("Interview with the candidate for the staff engineer role in platform");
    // The texts bring up different contents: the call for "join" and for the empty bar, a long
    // phrase of its own, and a clash with the long title at 14:00.
    for (const char* text : {"join", "", "lunch with evangeline and the whole team 1pm at the ferry building marketplace",
                             "coffee with ana 2pm"}) {
        SCOPED_TRACE(text);
        Bar bar({now, minutes(clash, wednesday(14), 60, "clash")});
        bar.type(QString::fromUtf8(text));
        const DrawnTexts drawn(*bar.view);
        // The field scrolls what it holds; every other text is cut to its place.
        for (const DrawnTexts::Text& over : drawn.overflowing()) {
            if (over.text != bar.view->text())
                ADD_FAILURE() << over.text.toStdString() << " runs past its place";
        }
        // No text runs into the next one on its line.
        for (const DrawnTexts::Text& a : drawn.all()) {
            for (const DrawnTexts::Text& b : drawn.all()) {
                // Texts are told apart by address, since two may read the same. An overlap up to 1
                // wide is tolerated.
                if (&a != &b && a.box.intersects(b.box) && a.box.intersected(b.box).width() > 1)
                    ADD_FAILURE() << a.text.toStdString() << " runs into " << b.text.toStdString();
            }
        }
    }
}

TEST(CommandView, APushOfSixEventsKeepsMoveAllInsideTheCard)
{
    QList<CalEvent> events;
    // One event on each hour from 11:00 to 16:00, enough that the bar can't list them all.
    for (int i = 0; i < 6; ++i)
        events.append(minutes(QStringLiteral("Block %1").arg(i), wednesday(11 + i), 30, QStringLiteral("b%1").arg(i)));
    Bar bar(events);
    bar.type(QStringLiteral("push everything after 11am by 30 min"));
    const auto buttons = bar.view->findChildren<PillButton*>();
    const auto moveAll = std::find_if(buttons.begin(), buttons.end(), [](PillButton* b) { return b->text() == "Move all"; });
    ASSERT_NE(moveAll, buttons.end());
    ASSERT_TRUE((*moveAll)->isVisible());
    // Clear of the card's edge and its rounded corners.
    const int bottom = bar.view->height() - 16;
    // QRect's bottom() is the last row inside the rectangle, so 1 is added to get the edge itself.
    EXPECT_LE((*moveAll)->geometry().bottom() + 1, bottom);
    const DrawnTexts drawn(*bar.view);
    // The events that are not listed are summed up in one line, which keeps the button and the
    // hint inside the card.
    EXPECT_EQ(drawn.containing(QStringLiteral("and 2 more")).size(), 1u);
    const auto hint = drawn.containing(QStringLiteral("Return to confirm"));
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_LE(hint.front().box.bottom(), bottom);
    keepPicture(*bar.view, QStringLiteral("command"), QStringLiteral("bar-push-six"));
}

TEST(CommandView, AFoundEventAndItsFellowsOpenWhereClicked)
{
    // At 10:00 the first Gym is over, while today's at 17:00 and Friday's are still ahead.
    Bar bar({minutes("Gym", wednesday(8), 60, "gym-past"), minutes("Gym", wednesday(17), 60, "gym"),
             minutes("Gym", at(2026, 10, 2, 17), 60, "gym-friday")});
    bar.type(QStringLiteral("when is gym"));
    ASSERT_TRUE(bar.view->intent().has_value());
    const auto* find = bar.view->intent()->as<Intent::Find>();
    ASSERT_NE(find, nullptr);
    // Both parts are needed for the clicks below: the answer fills the card and `more` supplies
    // the row under it.
    ASSERT_TRUE(find->answer.has_value());
    ASSERT_FALSE(find->more.isEmpty());
    // The card sits first under the rule, a fellow's row below it.
    const int card = int(bar.view->height() * 0.55);
    // The clicks are aimed by position, the card at 55 percent of the height and the row 64 below,
    // so a change to the layout can call for new numbers here.
    QTest::mouseClick(bar.view.get(), Qt::LeftButton, {}, QPoint(200, card));
    QTest::mouseClick(bar.view.get(), Qt::LeftButton, {}, QPoint(200, card + 64));
    EXPECT_EQ(bar.record.opened, (QStringList{"Gym", "Gym"}));
}

TEST(CommandView, APushConfirmsEveryEventAtOnce)
{
    Bar bar({minutes("Review", wednesday(14, 15), 45, "review"), minutes("Gym", wednesday(17), 60, "gym")});
    bar.type(QStringLiteral("push everything after 2pm by 30 min"));
    QStringList shown;
    for (PillButton* button : bar.view->findChildren<PillButton*>()) {
        // findChildren also returns hidden buttons, so only the visible ones are collected.
        if (button->isVisible())
            shown.append(button->text());
    }
    // One button for the whole push: there is none per event, and "Add" must not show beside it.
    EXPECT_EQ(shown, QStringList{"Move all"});
}

TEST(CommandView, KeepsPictures)
{
    const QList<CalEvent> events{minutes("Review", wednesday(14, 15), 45, "review"),
                                 minutes("Gym", wednesday(17), 60, "gym")};
    // Each pair is a picture's name and the phrase typed for it. "coffee with ana 2pm" runs into
    // the review at 14:15, so that picture includes a clash.
    for (const auto& [name, text] :
         {std::pair{"bar-event", "coffee with ana 2pm at blue bottle"}, std::pair{"bar-empty", ""},
          std::pair{"bar-move", "move gym to 6pm"}, std::pair{"bar-move-blocked", "move review to 4pm"},
          std::pair{"bar-find", "when is gym"}, std::pair{"bar-push", "push everything after 2pm by 30 min"},
          std::pair{"bar-cancel", "cancel gym"}, std::pair{"bar-rename", "rename gym to Climbing"},
          std::pair{"bar-missing", "move yoga to 6pm"}}) {
        // A new bar for each picture, so nothing typed earlier shows in it. Review is refused in
        // all of them, which matters only to "move review to 4pm".
        Bar bar(events, std::nullopt, {QStringLiteral("Review")});
        bar.type(QString::fromUtf8(text));
        EXPECT_TRUE(keepPicture(*bar.view, QStringLiteral("command"), QString::fromUtf8(name)));
    }
}
