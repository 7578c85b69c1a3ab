#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "week/layout/week_layout.h"
#include "week/week_drag.h"
#include "week/week_note.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// What a finished grid drag comes to: a new event asked for, or a move, resize or copy checked
// against what may be moved, confirmed for a repeating event, carried out through the page's
// move callback, told in a note and, for a move or resize, put on the window's undo stack.
// While the move is under way it is `pending`, so the grid keeps showing where it goes.
class WeekMoves final : public QObject {
    Q_OBJECT
public:
    // The page's ways out to the store and the shell.
    struct Callbacks {
        // A new event at a start, with an end when one was drawn.
        std::function<void(Date start, std::optional<Date> end)> onCreate = [](Date, std::optional<Date>) {};
        // Moves the event (or copies it); `future` moves every later occurrence too. None, or
        // the failure to show.
        std::function<QCoro::Task<std::optional<QString>>(CalEvent event, Date start, Date end, bool copy,
                                                          bool future)>
            onMove = [](CalEvent, Date, Date, bool, bool) -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        // Only this occurrence (false), every later one too (true), or cancelled (none).
        std::function<std::optional<bool>(const CalEvent&)> askSeries = [](const CalEvent&) {
            return std::optional(false);
        };
        // Why the event cannot be moved from here, or none.
        std::function<std::optional<QString>(const CalEvent&)> moveBlocker = [](const CalEvent&) {
            return std::optional<QString>();
        };
        std::function<void()> beep;
    };

    // `undoStack` is the window's, or none: a move is then undone only from its note.
    WeekMoves(Callbacks callbacks, QUndoStack* undoStack, QObject* parent = nullptr);
    // The ways out of the page as it now stands; a move already under way keeps its own.
    void setCallbacks(Callbacks callbacks);

    // Acts on a finished drag; returns at once, the move going on by itself.
    void finish(const WeekLayout& layout, const WeekDrag& drag);
    // A double click on a day: a new event at the quarter hour clicked, its length left to the
    // receiver.
    void create(Date start);

    [[nodiscard]] const std::optional<WeekDrag>& pending() const { return pending_; }
    [[nodiscard]] const std::optional<WeekNote>& note() const { return note_; }
    // Shows a note in place of any other, for its six seconds.
    void show(WeekNote note);
    // The note's Undo button: runs its undo and takes the note away.
    void undoNote();

Q_SIGNALS:
    void pendingChanged();
    void noteChanged();

private:
    QCoro::Task<> perform(WeekDrag drag, Date start, Date end);
    void done(const WeekDrag& drag, const CalEvent& event, Date start, Date end, bool future);
    void setPending(std::optional<WeekDrag> drag);
    void setNote(std::optional<WeekNote> note);

    Callbacks callbacks_;
    QPointer<QUndoStack> undoStack_;
    std::optional<WeekDrag> pending_;
    std::optional<WeekNote> note_;
};
