/*
 * Joins the page's gesture callbacks to the drag being worked out and to the moves that carry it
 * out. The first change presses what was hit, later ones update the drag, and each step that
 * matters is shown through the page's setDrag. On release the Escape watch, cursor and shown drag
 * are dropped before the drag goes to moves_, whose signals then update the page's pending state
 * and note. Cancelling drops the same three but passes nothing on.
 */
#include "week/grid_gestures.h"

#include "ui/colors.h"
#include "ui/fade.h"
#include "week/week_note_view.h"
#include "week/week_paint.h"

#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace {

constexpr double noteIn = 0.2;  // seconds a note takes to come, or to give way to another
constexpr double noteOut = 0.3; // seconds a note takes to go

} // namespace

GridGestures::GridGestures(WeekPage& page, QUndoStack* undoStack)
    : QObject(&page)
    , page_(page)
    , moves_({}, undoStack)
{
    page_.gestures.changed = [this](const WeekPage::GridHit& hit, const WeekPage::GridDrag& drag) {
        changed(hit, drag);
    };
    page_.gestures.ended = [this](const WeekPage::GridHit&, const WeekPage::GridDrag&) { ended(); };
    page_.gestures.doubleClicked = [this](const WeekPage::GridHit& hit, QPointF at) { doubleClicked(hit, at); };
    connect(&moves_, &WeekMoves::pendingChanged, this, [this] { page_.setPending(moves_.pending()); });
    connect(&moves_, &WeekMoves::noteChanged, this, &GridGestures::showNote);
}

GridGestures::~GridGestures()
{
    // Destroying this object in mid-drag would otherwise leave the hand cursor on the whole
    // application. As a child of the page it may be destroyed after the page's own members, so the
    // page must not be used here.
    endCursor();
}

bool GridGestures::press(const WeekPage::GridHit& hit, QPointF at)
{
    using Part = WeekPage::GridHit::Part;
    const WeekLayout& layout = page_.layout();
    switch (hit.part) {
    case Part::block: gesture_.pressBlock(layout.items[hit.index], WeekDrag::Kind::move, at); return true;
    case Part::top: gesture_.pressBlock(layout.items[hit.index], WeekDrag::Kind::top, at); return true;
    case Part::bottom: gesture_.pressBlock(layout.items[hit.index], WeekDrag::Kind::bottom, at); return true;
    case Part::empty:
    case Part::ground: gesture_.pressDay(layout, hit.day, at); return true;
    case Part::more:
    // Chips and overflow counts cannot be dragged; the gesture stays unpressed and changed returns
    // early.
    case Part::chip: return false;
    }
    return false;
}

void GridGestures::changed(const WeekPage::GridHit& hit, const WeekPage::GridDrag& drag)
{
    // The press is made late, at the point where the drag started rather than where the pointer is
    // now.
    if (!gesture_.pressed() && !press(hit, drag.start))
        return;
    const WeekGesture::Step step = gesture_.update(page_.layout(), drag.location, drag.modifiers);
    if (step == WeekGesture::Step::none)
        return;
    if (step == WeekGesture::Step::began)
        escape_.start([this] { cancel(); });
    // Plain changes skip the cursor, which spares setting an application-wide cursor at each
    // pointer move.
    if (step != WeekGesture::Step::changed)
        showCursor(gesture_.drag()->copy);
    page_.setDrag(gesture_.drag());
}

void GridGestures::ended()
{
    escape_.stop();
    const std::optional<WeekDrag> drag = gesture_.release();
    // Without a drag there is nothing to finish, and the cursor and page are left as they are.
    if (!drag)
        return;
    endCursor();
    page_.setDrag(std::nullopt);
    // Taken afresh before each move, since the page's inputs may have changed since the last one.
    moves_.setCallbacks(callbacks());
    moves_.finish(page_.layout(), *drag);
}

void GridGestures::doubleClicked(const WeekPage::GridHit& hit, QPointF at)
{
    const WeekLayout& layout = page_.layout();
    moves_.setCallbacks(callbacks());
    moves_.create(layout.date(hit.day, WeekGesture::createMinute(layout, at.y())));
}

void GridGestures::cancel()
{
    if (!gesture_.cancel())
        return;
    escape_.stop();
    endCursor();
    page_.setDrag(std::nullopt);
}

void GridGestures::showCursor(bool copy)
{
    const QCursor cursor(copy ? Qt::DragCopyCursor : Qt::ClosedHandCursor);
    // Qt keeps override cursors on a stack. Only the first call pushes and later ones replace the
    // top, so a single restore undoes them all.
    if (cursorSet_)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    cursorSet_ = true;
}

void GridGestures::endCursor()
{
    // Clearing the flag here makes repeated calls harmless; a second restore could pop a cursor
    // set elsewhere.
    if (std::exchange(cursorSet_, false))
        QGuiApplication::restoreOverrideCursor();
}

void GridGestures::showNote()
{
    const std::optional<WeekNote>& note = moves_.note();
    // A note replaced goes as quickly as its successor comes; one taken away goes more slowly.
    if (noteView_)
        Fade::out(std::exchange(noteView_, nullptr), note ? noteIn : noteOut);
    if (!note)
        return;
    const Palette palette = page_.look();
    const QColor accent = qColor(WeekPaint::phase(page_.inputs().now).accent(palette));
    noteView_ = new WeekNoteView(*note, palette, accent);
    connect(noteView_, &WeekNoteView::undoClicked, &moves_, &WeekMoves::undoNote);
    page_.placeNote(noteView_);
    Fade::in(noteView_, noteIn);
}

WeekMoves::Callbacks GridGestures::callbacks() const
{
    const WeekPage::Inputs& in = page_.inputs();
    WeekMoves::Callbacks callbacks;
    callbacks.onCreate = in.onCreate;
    // An empty handler is not copied, so onMove keeps the value it has in a new Callbacks.
    if (in.onMove)
        callbacks.onMove = in.onMove;
    callbacks.askSeries = in.askSeries;
    callbacks.moveBlocker = in.moveBlocker;
    return callbacks;
}
