#include "week/grid_gestures.h"
#include "week/week_grid.h"
#include "week/week_moves.h"
#include "week/week_page.h"

#include "command/move_telling_guests.h"
#include "core/time_text.h"
#include "support/artifacts.h"
#include "support/full_disk.h"
#include "support/scripted_alerts.h"

#include "../store/edit_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

namespace {

using Part = WeekPage::GridHit::Part;

// A widget that counts the key presses that reach it.
class KeyTarget final : public QWidget {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

} // namespace

// A live week page over a real calendar folder: the pointer drags in its grid, and the moves
// reach the store's own edits. The page shows Monday 9 March 2026 to Sunday 15 March, all day;
// "now" is Tuesday 10 March, 9:30.
class WeekMovesTest : public EditFixture {
protected:
    ScriptedAlerts alerts;
    QUndoStack stack;
    std::unique_ptr<WeekPage> page;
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
        page.reset();
        EditFixture::TearDown();
    }

    void open(QUndoStack* undoStack)
    {
        ready();
        page = std::make_unique<WeekPage>(inputs(), WeekPage::Services{.undoStack = undoStack});
        page->resize(1240, 760);
        page->show();
    }
    void open() { open(&stack); }

    [[nodiscard]] WeekPage::Inputs inputs()
    {
        WeekPage::Inputs in;
        in.events = store->visible();
        in.weekStart = at(9, 0);
        in.now = clock;
        in.scrollable = false;
        in.hours = WeekLayout::Hours{0, 24};
        // As the live page maps them: a copy through the store, a move through the shell's road.
        in.onMove = [this](CalEvent e, Date start, Date end, bool copy, bool future) -> WeekPage::MoveAnswer {
            ++sent;
            beforeStore();
            if (copy)
                co_return co_await store->duplicate(std::move(e), start, end);
            co_return co_await moveTellingGuests(*store, alerts, std::move(e), start, end, std::nullopt, future);
        };
        in.askSeries = [this](const CalEvent& event) { return alerts.series(event, false); };
        in.moveBlocker = [this](const CalEvent& event) { return store->moveBlocker(event); };
        in.onCreate = [this](Date start, std::optional<Date> end) { created.append({start, end}); };
        return in;
    }

    // The page shows the store as it now is, as the live page does after every refresh.
    void reload()
    {
        pass();
        page->setInputs(inputs());
    }

    [[nodiscard]] WeekMoves& moves() const { return page->gridGestures().moves(); }
    [[nodiscard]] const WeekLayout& layout() const { return page->layout(); }

    [[nodiscard]] int item(const QString& title, int day) const
    {
        for (int i = 0; i < layout().items.size(); ++i) {
            if (layout().items[i].event->title == title && layout().items[i].day == day)
                return i;
        }
        ADD_FAILURE() << "no block " << title.toStdString();
        return 0;
    }

    // A point of a block: its middle, or inside its top or bottom edge.
    [[nodiscard]] QPointF pointOf(int index, Part part) const
    {
        const QRectF r = page->grid().itemRect(index);
        const double y = part == Part::top ? r.top() + 2 : part == Part::bottom ? r.bottom() - 3 : r.center().y();
        return {r.center().x(), y};
    }

    // The middle of a day's column at a height, in the sliding layer.
    [[nodiscard]] double columnX(int day) const
    {
        return layout().axis + layout().columns[day].x + layout().columns[day].w / 2;
    }
    [[nodiscard]] double points(double minutes) const { return minutes / 60 * layout().hourHeight; }

    // A mouse event at a point of the sliding layer, as the window system gives it to the grid.
    void mouse(QEvent::Type type, QPointF content, Qt::KeyboardModifiers modifiers = {})
    {
        WeekGrid& grid = page->grid();
        const QPointF at = grid.fromContent(content);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, grid.mapToGlobal(at), button,
                          type == QEvent::MouseMove && !pressed_ ? Qt::NoButton : held, modifiers);
        pressed_ = held != Qt::NoButton && (pressed_ || type != QEvent::MouseMove);
        QApplication::sendEvent(&grid, &event);
    }

    // Takes a block of a day by a part, drags it `minutes` down (up when negative) and to the
    // column of `toDay`, and lets go.
    void drag(const QString& title, int day, Part part, int toDay, double minutes, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF from = pointOf(item(title, day), part);
        const QPointF to(toDay == day ? from.x() : columnX(toDay), from.y() + points(minutes));
        mouse(QEvent::MouseButtonPress, from, modifiers);
        mouse(QEvent::MouseMove, from + QPointF(0, 5), modifiers);
        mouse(QEvent::MouseMove, to, modifiers);
        mouse(QEvent::MouseButtonRelease, to, modifiers);
    }

    // Waits until the store has answered the move under way.
    void settle()
    {
        for (int i = 0; i < 500 && moves().pending(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(moves().pending());
    }

    // Waits until the store holds the event at a start.
    void waitForStart(const QString& title, Date start)
    {
        for (int i = 0; i < 500 && startsOf(title) != QList<Date>{start}; ++i)
            QTest::qWait(10);
        ASSERT_EQ(startsOf(title), QList<Date>{start});
    }

    [[nodiscard]] QString noteText() const { return moves().note() ? moves().note()->text : QString(); }
    [[nodiscard]] bool noteOffersUndo() const { return moves().note() && moves().note()->undo; }
    // The note's Undo button as the page shows it, pressed.
    void pressUndo() const
    {
        WeekNoteView* view = page->gridGestures().noteView();
        ASSERT_TRUE(view);
        auto* button = view->findChild<QAbstractButton*>();
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private:
    bool pressed_ = false;
};

TEST_F(WeekMovesTest, AMoveToAnotherDayIsToldAndUndoneFromTheEditMenuOnce)
{
    open();
    drag("Standup", 0, Part::block, 1, 90); // Monday 9:00 to Tuesday 10:30
    // While the store works the block stays dimmed and the ghost shows the move under way.
    ASSERT_TRUE(page->pending());
    EXPECT_FALSE(page->drag());
    EXPECT_TRUE(page->isDragged(stored("Standup")));
    EXPECT_TRUE(keepPicture(*page, QStringLiteral("week"), QStringLiteral("drag-pending")));
    settle();
    EXPECT_FALSE(page->pending());
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(10, 10, 30)});
    EXPECT_EQ(stored("Standup")->end, at(10, 11, 30));
    EXPECT_EQ(noteText(), u"Moved Standup to Tue "_qs + TimeText::full(at(10, 10, 30)) + u"."_qs);
    EXPECT_TRUE(noteOffersUndo());
    EXPECT_TRUE(page->gridGestures().noteView()->isVisible());
    EXPECT_TRUE(keepPicture(*page, QStringLiteral("week"), QStringLiteral("drag-note")));
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), u"Move Event"_qs);

    stack.undo();
    waitForStart("Standup", at(9, 9));
    EXPECT_EQ(stack.count(), 0);
    EXPECT_FALSE(stack.canRedo());
    // The note's Undo, still shown, sends nothing back a second time.
    pressUndo();
    QTest::qWait(50);
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(page->gridGestures().noteView());
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(9, 9)});
}

TEST_F(WeekMovesTest, TheNotesUndoGoesThroughTheStack)
{
    open();
    drag("Standup", 0, Part::block, 0, 300);
    settle();
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(9, 14)});
    pressUndo();
    EXPECT_FALSE(moves().note());
    EXPECT_EQ(stack.count(), 0);
    waitForStart("Standup", at(9, 9));
    stack.undo(); // nothing left to undo
    QTest::qWait(50);
    EXPECT_EQ(sent, 2);
}

TEST_F(WeekMovesTest, WithoutAStackTheNoteStillUndoes)
{
    open(nullptr);
    drag("Standup", 0, Part::block, 0, 300);
    settle();
    pressUndo();
    waitForStart("Standup", at(9, 9));
}

TEST_F(WeekMovesTest, AFailedMoveOrUndoShowsItsTextAndNoUndo)
{
    put("review.ics", "UID:review-1\nSUMMARY:Review\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 14)
                          + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 15) + "\n");
    open();
    drag("Standup", 0, Part::block, 0, 300);
    settle();
    ASSERT_TRUE(QFile::remove(root() + u"/local/Calendar/standup.ics"_qs));
    pressUndo();
    for (int i = 0; i < 500 && !moves().note(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(noteText(), u"Couldn't find that event in your calendars."_qs);
    EXPECT_FALSE(noteOffersUndo());

    // A move of an event that goes away while the store works fails the same way, with no undo.
    beforeStore = [this] { QFile::remove(root() + u"/local/Calendar/review.ics"_qs); };
    drag("Review", 2, Part::block, 2, 120);
    settle();
    EXPECT_EQ(noteText(), u"Couldn't find that event in your calendars."_qs);
    EXPECT_FALSE(noteOffersUndo());
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(WeekMovesTest, AMoveThatCannotBeWrittenShowsItsTextAndKeepsTheEvent)
{
    FullDisk disk(root() + u"/local/Calendar"_qs);
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    put("standup.ics", "UID:standup-1\nSUMMARY:Standup\nDTSTART;TZID=Europe/Berlin:" + stamp(9, 9)
                           + "\nDTEND;TZID=Europe/Berlin:" + stamp(9, 10) + "\n");
    open();
    disk.fill();
    drag("Standup", 0, Part::block, 1, 90);
    settle();
    EXPECT_EQ(noteText(), u"The calendar file couldn't be written."_qs);
    EXPECT_FALSE(noteOffersUndo());
    EXPECT_EQ(stack.count(), 0);
    pass();
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(9, 9)});
}

TEST_F(WeekMovesTest, ACtrlDragCopiesWithoutUndo)
{
    open();
    drag("Standup", 0, Part::block, 1, 90, Qt::ControlModifier);
    EXPECT_FALSE(page->isDragged(stored("Standup"))); // a copy leaves its source undimmed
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
    put("standup.ics", "UID:standup-1\nSUMMARY:Standup\nDTSTART;TZID=Europe/Berlin:" + stamp(10, 9)
                           + "\nDTEND;TZID=Europe/Berlin:" + stamp(10, 11) + "\n");
    open();
    alerts.answers = {std::nullopt}; // cancelled: nothing changes and nothing is told
    drag("Review", 0, Part::bottom, 0, 30);
    settle();
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(moves().note());

    alerts.answers = {0}; // only this one
    drag("Review", 0, Part::bottom, 0, 30);
    settle();
    EXPECT_EQ(alerts.asked.size(), 2);
    EXPECT_EQ(noteText(), u"Review now "_qs + TimeText::range(at(9, 9), at(9, 10, 30))
                              + u". Only this event changed, not the series."_qs);
    EXPECT_EQ(stack.undoText(), u"Change Event Length"_qs);
    pass();
    bool stretched = false;
    for (const CalEvent& e : store->events())
        stretched |= e->title == u"Review"_qs && e->start == at(9, 9) && e->end == at(9, 10, 30);
    EXPECT_TRUE(stretched);

    // The top edge of another block, dragged down, leaves it 15 minutes at the least.
    drag("Standup", 1, Part::top, 1, 115);
    settle();
    waitForStart("Standup", at(10, 10, 45));
    EXPECT_EQ(stored("Standup")->end, at(10, 11));
}

TEST_F(WeekMovesTest, BlockedAndUnchangedMovesReachNoStore)
{
    putSomeoneElsesMeeting();
    open();

    drag("Standup", 0, Part::block, 0, 5); // back to its own quarter hour
    EXPECT_FALSE(page->pending());
    EXPECT_FALSE(moves().note());

    drag("Sync", 3, Part::block, 3, 240);
    EXPECT_EQ(noteText(), u"Only the organizer can move Sync."_qs);
    EXPECT_FALSE(noteOffersUndo());
    EXPECT_EQ(sent, 0);

    // A copy may be made of any event, also one dropped where it is.
    drag("Sync", 3, Part::block, 3, 0, Qt::ControlModifier);
    settle();
    EXPECT_EQ(sent, 1);
}

TEST_F(WeekMovesTest, ABlockedMoveBeeps)
{
    putSomeoneElsesMeeting();
    ready();
    int beeps = 0;
    WeekMoves moves({.moveBlocker = [this](const CalEvent& e) { return store->moveBlocker(e); },
                     .beep = [&beeps] { ++beeps; }},
                    nullptr);
    WeekLayout::Input li;
    li.events = store->visible();
    li.weekStart = at(9, 0);
    li.now = clock;
    li.size = {1240, 760};
    const WeekLayout layout(li);
    const CalEvent sync = stored("Sync");
    moves.finish(layout, {WeekDrag::Kind::move, sync, layout.dayKey(3), 14 * 60, 15 * 60, false});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(moves.note()->text, u"Only the organizer can move Sync."_qs);
}

TEST_F(WeekMovesTest, EscapeCancelsTheDragAndReachesNoOtherView)
{
    open();
    KeyTarget target;
    const QPointF from = pointOf(item("Standup", 0), Part::block);
    QTest::keyClick(&target, Qt::Key_Escape);
    EXPECT_EQ(target.presses, 1); // no drag: Escape goes where it always goes

    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPointF(0, 40));
    ASSERT_TRUE(page->drag());
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    mouse(QEvent::MouseMove, from + QPointF(0, 50), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragCopyCursor);
    EXPECT_TRUE(page->drag()->copy);
    QTest::keyClick(&target, Qt::Key_Escape);
    EXPECT_EQ(target.presses, 1);
    EXPECT_FALSE(page->drag());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    mouse(QEvent::MouseMove, from + QPointF(0, 80));
    EXPECT_FALSE(page->drag());
    mouse(QEvent::MouseButtonRelease, from + QPointF(0, 80));
    EXPECT_FALSE(page->pending());
    QTest::keyClick(&target, Qt::Key_Escape);
    EXPECT_EQ(target.presses, 2);

    // The next drag works as ever.
    drag("Standup", 0, Part::block, 0, 60);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    settle();
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(9, 10)});
}

TEST_F(WeekMovesTest, CreateDragsAndDoubleClicksAskForANewEvent)
{
    open();
    mouse(QEvent::MouseButtonPress, {columnX(4), layout().y(14 * 60 + 7)});
    mouse(QEvent::MouseMove, {columnX(4), layout().y(12 * 60 + 50)});
    ASSERT_TRUE(page->drag());
    EXPECT_EQ(page->drag()->kind, WeekDrag::Kind::create);
    mouse(QEvent::MouseButtonRelease, {columnX(4), layout().y(12 * 60 + 50)});

    // A double click on empty grid creates at its quarter hour; on a block it does not.
    mouse(QEvent::MouseButtonPress, {columnX(2), layout().y(9 * 60 + 52)});
    mouse(QEvent::MouseButtonRelease, {columnX(2), layout().y(9 * 60 + 52)});
    mouse(QEvent::MouseButtonDblClick, {columnX(2), layout().y(9 * 60 + 52)});
    mouse(QEvent::MouseButtonRelease, {columnX(2), layout().y(9 * 60 + 52)});
    mouse(QEvent::MouseButtonDblClick, pointOf(item("Standup", 0), Part::block));
    mouse(QEvent::MouseButtonRelease, pointOf(item("Standup", 0), Part::block));
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[0], (std::pair<Date, std::optional<Date>>{at(13, 12, 45), at(13, 14)}));
    EXPECT_EQ(created[1], (std::pair<Date, std::optional<Date>>{at(11, 9, 45), std::nullopt}));
    EXPECT_EQ(sent, 0);
}

TEST_F(WeekMovesTest, TheDragKeepsItsDayWhenThePageIsLaidOutAnew)
{
    open();
    const QPointF from = pointOf(item("Standup", 0), Part::block);
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, {columnX(2), from.y()});
    // The page moves on by a week under the pointer: Wednesday the 11th is no longer laid out.
    WeekPage::Inputs later = inputs();
    later.weekStart = at(16, 0);
    page->setInputs(later);
    mouse(QEvent::MouseButtonRelease, {columnX(2), from.y()});
    settle();
    EXPECT_EQ(startsOf("Standup"), QList<Date>{at(16, 9)}); // the nearest day laid out
}

TEST_F(WeekMovesTest, ThePointerShowsWhatAPressWouldDo)
{
    putSomeoneElsesMeeting();
    open();
    struct Row {
        const char* name;
        QPointF at;
        Qt::CursorShape shape;
    };
    const Row rows[] = {
        {"a block moves", pointOf(item("Standup", 0), Part::block), Qt::OpenHandCursor},
        {"its edge stretches", pointOf(item("Standup", 0), Part::bottom), Qt::SizeVerCursor},
        {"someone else's meeting stays", pointOf(item("Sync", 3), Part::block), Qt::ArrowCursor},
        {"empty grid", {columnX(5), layout().y(600)}, Qt::ArrowCursor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mouse(QEvent::MouseMove, row.at);
        EXPECT_EQ(page->grid().cursor().shape(), row.shape);
    }
}
