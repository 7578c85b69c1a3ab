#include "week/grid_gestures.h"
#include "week/week_moves.h"

#include "core/time_text.h"
#include "support/scripted_alerts.h"

#include "../store/edit_fixture.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QTest>
#include <QUndoStack>
#include <QWidget>

namespace {

using Kind = WeekDrag::Kind;

// A widget that counts the key presses that reach it.
class KeyTarget final : public QWidget {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

} // namespace

// The grid's gestures and moves over a real calendar folder, through the store's own edits.
// The week shown starts on Monday 9 March 2026; "now" is Tuesday 10 March, 9:30.
class WeekMovesTest : public EditFixture {
protected:
    ScriptedAlerts alerts;
    QUndoStack stack;
    std::unique_ptr<WeekMoves> moves;
    std::unique_ptr<GridGestures> grid;
    QList<std::pair<Date, std::optional<Date>>> created;
    int sent = 0; // moves handed to the store
    std::function<void()> beforeStore = [] {};

    void SetUp() override
    {
        EditFixture::SetUp();
        put("standup.ics", "UID:standup-1\nSUMMARY:Standup\nDTSTART;TZID=Europe/Berlin:" + stamp(9, 9)
                               + "\nDTEND;TZID=Europe/Berlin:" + stamp(9, 10) + "\n");
    }

    void TearDown() override
    {
        grid.reset();
        moves.reset();
        EditFixture::TearDown();
    }

    void open(QUndoStack* undoStack)
    {
        ready();
        WeekMoves::Callbacks callbacks = WeekMoves::live(*store, alerts);
        callbacks.onMove = [this, live = callbacks.onMove](CalEvent e, Date start, Date end, bool copy, bool future) {
            ++sent;
            beforeStore();
            return live(std::move(e), start, end, copy, future);
        };
        callbacks.onCreate = [this](Date start, std::optional<Date> end) { created.append({start, end}); };
        moves = std::make_unique<WeekMoves>(callbacks, undoStack);
        grid = std::make_unique<GridGestures>(*moves);
    }
    void open() { open(&stack); }

    [[nodiscard]] WeekLayout layout() const
    {
        WeekLayout::Input in;
        in.events = store->visible();
        in.weekStart = at(9, 0);
        in.now = clock;
        in.size = {1240, 760};
        in.hours = WeekLayout::Hours{0, 24};
        return WeekLayout(in);
    }

    static WeekLayout::Item block(const WeekLayout& l, const QString& title, int day)
    {
        for (const WeekLayout::Item& i : l.items) {
            if (i.event.title == title && i.day == day)
                return i;
        }
        ADD_FAILURE() << "no block " << title.toStdString();
        return {};
    }

    // The middle of a day's column at a minute of the day, in the sliding layer.
    static QPointF point(const WeekLayout& l, int day, double minute)
    {
        return {l.axis + l.columns[day].x + l.columns[day].w / 2, l.y(minute)};
    }

    // Takes a block by its middle (or an edge by its minute) and lets go at `to`, a day and a
    // minute, the pointer passing through the points between.
    void drag(const QString& title, int day, Kind kind, int toDay, double toMinute,
              Qt::KeyboardModifiers modifiers = {})
    {
        const WeekLayout l = layout();
        const WeekLayout::Item item = block(l, title, day);
        const double from = kind == Kind::top      ? l.minute(item.event.start, day)
                            : kind == Kind::bottom ? l.minute(item.event.end, day)
                                                   : WeekGesture::minuteAt(l, item.y + item.h / 2);
        grid->pressBlock(item, kind, point(l, day, from));
        grid->move(l, point(l, day, from) + QPointF(0, 6), modifiers);
        grid->move(l, point(l, toDay, toMinute), modifiers);
        grid->release(l);
    }

    // Waits until the store has answered the move under way.
    void settle()
    {
        for (int i = 0; i < 500 && moves->pending(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(moves->pending());
    }

    // Waits until the store holds the event at a start.
    void waitForStart(const QString& title, Date start)
    {
        for (int i = 0; i < 500 && startsOf(title) != QList<Date>{start}; ++i)
            QTest::qWait(10);
        ASSERT_EQ(startsOf(title), QList<Date>{start});
    }

    [[nodiscard]] QString noteText() const { return moves->note() ? moves->note()->text : QString(); }
    [[nodiscard]] bool noteOffersUndo() const { return moves->note() && moves->note()->undo; }
};

TEST_F(WeekMovesTest, AMoveToAnotherDayIsToldAndUndoneFromTheEditMenuOnce)
{
    open();
    drag("Standup", 0, Kind::move, 1, 11 * 60); // its middle, 9:30 on Monday, to 11:00 on Tuesday
    // While the store works the block stays dimmed and the ghost shows the move under way.
    ASSERT_TRUE(moves->pending());
    EXPECT_TRUE(grid->ghostPending());
    EXPECT_TRUE(grid->isDragged(stored("Standup")));
    settle();
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(10, 10, 30)});
    EXPECT_EQ(stored("Standup").end, at(10, 11, 30));
    EXPECT_EQ(noteText(), u"Moved Standup to Tue "_qs + TimeText::full(at(10, 10, 30)) + u"."_qs);
    EXPECT_TRUE(noteOffersUndo());
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), u"Move Event"_qs);

    stack.undo();
    waitForStart("Standup", at(9, 9));
    EXPECT_EQ(stack.count(), 0);
    EXPECT_FALSE(stack.canRedo());
    // The note's Undo, still shown, sends nothing back a second time.
    moves->undoNote();
    QTest::qWait(50);
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(9, 9)});
}

TEST_F(WeekMovesTest, TheNotesUndoGoesThroughTheStack)
{
    open();
    drag("Standup", 0, Kind::move, 0, 14 * 60 + 30);
    settle();
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(9, 14)});
    moves->undoNote();
    EXPECT_FALSE(moves->note());
    EXPECT_EQ(stack.count(), 0);
    waitForStart("Standup", at(9, 9));
    stack.undo(); // nothing left to undo
    QTest::qWait(50);
    EXPECT_EQ(sent, 2);
}

TEST_F(WeekMovesTest, WithoutAStackTheNoteStillUndoes)
{
    open(nullptr);
    drag("Standup", 0, Kind::move, 0, 14 * 60 + 30);
    settle();
    moves->undoNote();
    waitForStart("Standup", at(9, 9));
}

TEST_F(WeekMovesTest, AFailedMoveOrUndoShowsItsTextAndNoUndo)
{
    open();
    drag("Standup", 0, Kind::move, 0, 14 * 60 + 30);
    settle();
    ASSERT_TRUE(QFile::remove(root() + u"/local/Calendar/standup.ics"_qs));
    moves->undoNote();
    for (int i = 0; i < 500 && !moves->note(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(noteText(), u"Couldn't find that event in your calendars."_qs);
    EXPECT_FALSE(noteOffersUndo());

    // A move of an event that goes away while the store works fails the same way, with no undo.
    put("review.ics", "UID:review-1\nSUMMARY:Review\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 14)
                          + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 15) + "\n");
    pass();
    const WeekLayout l = layout();
    grid->pressBlock(block(l, "Review", 2), Kind::move, point(l, 2, 14 * 60 + 30));
    grid->move(l, point(l, 2, 16 * 60 + 30), {});
    beforeStore = [this] { QFile::remove(root() + u"/local/Calendar/review.ics"_qs); };
    grid->release(l);
    settle();
    EXPECT_EQ(noteText(), u"Couldn't find that event in your calendars."_qs);
    EXPECT_FALSE(noteOffersUndo());
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(WeekMovesTest, ACtrlDragCopiesWithoutUndo)
{
    open();
    drag("Standup", 0, Kind::move, 1, 11 * 60, Qt::ControlModifier);
    EXPECT_FALSE(grid->isDragged(stored("Standup"))); // a copy leaves its source undimmed
    settle();
    pass();
    EXPECT_EQ(startsOf("Standup"), (QList<Date>{at(9, 9), at(10, 10, 30)}));
    EXPECT_EQ(noteText(), u"Copied Standup to Tue "_qs + TimeText::full(at(10, 10, 30)) + u"."_qs);
    EXPECT_FALSE(noteOffersUndo());
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(WeekMovesTest, StretchingOneOccurrenceAsksWhichAndNamesTheUndo)
{
    put("review.ics", "UID:review-1\nSUMMARY:Review\nDTSTART;TZID=Europe/Berlin:" + stamp(2, 9)
                          + "\nDTEND;TZID=Europe/Berlin:" + stamp(2, 10) + "\nRRULE:FREQ=WEEKLY;COUNT=4\n");
    open();
    alerts.answers = {std::nullopt}; // cancelled: nothing changes and nothing is told
    drag("Review", 0, Kind::bottom, 0, 10 * 60 + 30);
    settle();
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(moves->note());

    alerts.answers = {0}; // only this one
    drag("Review", 0, Kind::bottom, 0, 10 * 60 + 30);
    settle();
    EXPECT_EQ(alerts.asked.size(), 2);
    EXPECT_EQ(noteText(), u"Review now "_qs + TimeText::range(at(9, 9), at(9, 10, 30))
                              + u". Only this event changed, not the series."_qs);
    EXPECT_EQ(stack.undoText(), u"Change Event Length"_qs);
    pass();
    bool stretched = false;
    for (const CalEvent& e : store->events())
        stretched |= e.title == u"Review"_qs && e.start == at(9, 9) && e.end == at(9, 10, 30);
    EXPECT_TRUE(stretched);
}

TEST_F(WeekMovesTest, BlockedAndUnchangedMovesReachNoStore)
{
    putSomeoneElsesMeeting();
    open();

    drag("Standup", 0, Kind::move, 0, 9 * 60 + 35); // back to its own quarter hour
    EXPECT_FALSE(moves->pending());
    EXPECT_FALSE(moves->note());

    drag("Sync", 3, Kind::move, 3, 14 * 60);
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_EQ(noteText(), u"Only the organizer can move Sync."_qs);
    EXPECT_FALSE(noteOffersUndo());
    EXPECT_EQ(sent, 0);

    // A copy may be made of any event, also one dropped where it is.
    drag("Sync", 3, Kind::move, 3, 10 * 60 + 30, Qt::ControlModifier);
    settle();
    EXPECT_EQ(sent, 1);
}

TEST_F(WeekMovesTest, EscapeCancelsTheDragAndReachesNoOtherView)
{
    open();
    KeyTarget target;
    const WeekLayout l = layout();
    const WeekLayout::Item item = block(l, "Standup", 0);
    const QPointF from = point(l, 0, 9 * 60 + 30);
    QTest::keyClick(&target, Qt::Key_Escape);
    EXPECT_EQ(target.presses, 1); // no drag: Escape goes where it always goes

    grid->pressBlock(item, Kind::move, from);
    grid->move(l, from + QPointF(0, 40), {});
    ASSERT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    grid->move(l, from + QPointF(0, 50), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragCopyCursor);
    QTest::keyClick(&target, Qt::Key_Escape);
    EXPECT_EQ(target.presses, 1);
    EXPECT_FALSE(grid->drag());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    grid->move(l, from + QPointF(0, 80), {});
    EXPECT_FALSE(grid->drag());
    grid->release(l);
    EXPECT_FALSE(moves->pending());
    QTest::keyClick(&target, Qt::Key_Escape);
    EXPECT_EQ(target.presses, 2);

    // The next drag works as ever.
    drag("Standup", 0, Kind::move, 0, 10 * 60 + 30);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    settle();
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(9, 10)});
}

TEST_F(WeekMovesTest, CreateDragsAndDoubleClicksAskForANewEvent)
{
    open();
    const WeekLayout l = layout();
    grid->pressDay(l, 4, point(l, 4, 14 * 60 + 7));
    grid->move(l, point(l, 4, 12 * 60 + 50), {});
    EXPECT_EQ(grid->ghost()->kind, Kind::create);
    grid->release(l);
    grid->doubleClickDay(l, 2, l.y(9 * 60 + 52));
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[0], (std::pair<Date, std::optional<Date>>{at(13, 12, 45), at(13, 14)}));
    EXPECT_EQ(created[1], (std::pair<Date, std::optional<Date>>{at(11, 9, 45), std::nullopt}));
    EXPECT_EQ(sent, 0);
}
