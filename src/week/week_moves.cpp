/*
 * Turns a released week drag into calls on the page's callbacks and follows the move to its end.
 * finish() drops drags that change nothing or are blocked, then marks the drag pending and starts
 * perform(), a coroutine that may ask about the series and awaits onMove. A successful move or
 * resize goes on to done(), which builds the undo before the note is shown. pending_ and note_
 * change through setPending() and setNote(), so their signals go out with each change.
 */
#include "week/week_moves.h"

#include "week/week_undo.h"

#include <QApplication>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// A release that moved neither end this far changed nothing.
constexpr double unchanged = 30;

} // namespace

WeekMoves::WeekMoves(Callbacks callbacks, QUndoStack* undoStack, QObject* parent)
    : QObject(parent)
    , undoStack_(undoStack)
{
    setCallbacks(std::move(callbacks));
}

void WeekMoves::setCallbacks(Callbacks callbacks)
{
    callbacks_ = std::move(callbacks);
    if (!callbacks_.beep)
        callbacks_.beep = [] { QApplication::beep(); };
}

void WeekMoves::finish(const WeekLayout& layout, const WeekDrag& drag)
{
    const Date start = drag.startDate(layout);
    const Date end = drag.endDate(layout);
    if (drag.kind == WeekDrag::Kind::create) {
        callbacks_.onCreate(start, end);
        return;
    }
    if (!drag.event)
        return;
    // A copy may be made of any event, even one dropped where it is.
    if (!drag.copy) {
        const CalEvent& event = *drag.event;
        // Both ends must be near their old places: a resize that keeps the start and shifts the
        // end by 900 gives 0 and 900, so it goes on.
        if (std::abs(event->start - start) < unchanged && std::abs(event->end - end) < unchanged)
            return;
        if (const std::optional<QString> blocker = callbacks_.moveBlocker(event)) {
            callbacks_.beep();
            show({.text = *blocker});
            return;
        }
    }
    // Must come before perform(), which can run to its end within this call and clears the pending
    // drag itself.
    setPending(drag);
    perform(drag, start, end);
}

void WeekMoves::create(Date start)
{
    callbacks_.onCreate(start, std::nullopt);
}

// The drag is taken by value because the coroutine can outlive the caller's reference.
QCoro::Task<> WeekMoves::perform(WeekDrag drag, Date start, Date end)
{
    const CalEvent event = *drag.event;
    bool future = false;
    if (!drag.copy && event->repeats.value_or(false)) {
        const std::optional<bool> answer = callbacks_.askSeries(event);
        if (!answer) {
            setPending(std::nullopt);
            co_return;
        }
        future = *answer;
    }
    QPointer<WeekMoves> self(this);
    // The local copy keeps this callback alive across the await even if setCallbacks() replaces
    // it, and self tells whether the object survived.
    const auto onMove = callbacks_.onMove;
    const std::optional<QString> failure = co_await onMove(event, start, end, drag.copy, future);
    if (!self)
        co_return;
    setPending(std::nullopt);
    if (failure)
        show({.text = *failure});
    else if (drag.copy)
        show({.text = WeekNote::copied(event, start)});
    else
        done(drag, event, start, end, future);
}

void WeekMoves::done(const WeekDrag& drag, const CalEvent& event, Date start, Date end, bool future)
{
    CalEvent moved = event;
    moved.edit().start = start;
    moved.edit().end = end;
    const auto onMove = callbacks_.onMove;
    WeekUndo::SendBack sendBack = [onMove, moved, event, future] {
        return onMove(moved, event->start, event->end, false, future);
    };
    QPointer<WeekMoves> self(this);
    WeekUndo::Failed failed = [self](const QString& message) {
        if (self)
            self->show({.text = message});
    };
    auto* command = new WeekUndo(WeekNote::actionName(drag.kind), std::move(sendBack), std::move(failed));
    std::function<void()> undo;
    if (undoStack_) {
        undoStack_->push(command);
        // The stack owns the command once pushed, so the note holds just a handle and a guarded
        // stack pointer.
        undo = [handle = command->handle(), stack = undoStack_] { WeekUndo::run(handle, stack); };
    } else {
        // With no stack the note keeps the command itself.
        undo = [owned = std::shared_ptr<WeekUndo>(command)] { WeekUndo::run(owned->handle(), nullptr); };
    }
    show({.text = WeekNote::changed(drag.kind, event, start, end, future), .undo = std::move(undo)});
}

void WeekMoves::show(WeekNote note)
{
    const QUuid id = note.id;
    setNote(std::move(note));
    QTimer::singleShot(WeekNote::shown, this, [this, id] {
        if (note_ && note_->id == id)
            setNote(std::nullopt);
    });
}

void WeekMoves::undoNote()
{
    if (!note_ || !note_->undo)
        return;
    // Copied first, since clearing the note destroys its function; clearing before the call also
    // spares a note the undo itself may show.
    const std::function<void()> undo = note_->undo;
    setNote(std::nullopt);
    undo();
}

void WeekMoves::setPending(std::optional<WeekDrag> drag)
{
    pending_ = std::move(drag);
    Q_EMIT pendingChanged();
}

void WeekMoves::setNote(std::optional<WeekNote> note)
{
    note_ = std::move(note);
    Q_EMIT noteChanged();
}
