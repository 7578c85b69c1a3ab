#pragma once

#include "week/escape_watch.h"
#include "week/week_gesture.h"
#include "week/week_moves.h"
#include "week/week_note_view.h"
#include "week/week_page.h"

#include <QObject>
#include <QPointer>

class QUndoStack;

// Carries a week page's grid gestures out: a press that became a drag is worked out against the
// page's layout and shown as the page's drag; meanwhile the pointer is a closed hand (a copying
// one with Ctrl) and Escape cancels. The release goes to the moves, whose move under way and
// note the page shows; a double click on empty grid or a ground asks for a new event there.
class GridGestures final : public QObject {
    Q_OBJECT
public:
    // `undoStack` is the window's, or none.
    GridGestures(WeekPage& page, QUndoStack* undoStack);
    ~GridGestures() override;

    [[nodiscard]] WeekMoves& moves() { return moves_; }
    [[nodiscard]] WeekNoteView* noteView() const { return noteView_; }

private:
    void changed(const WeekPage::GridHit& hit, const WeekPage::GridDrag& drag);
    void ended();
    void doubleClicked(const WeekPage::GridHit& hit, QPointF at);
    bool press(const WeekPage::GridHit& hit, QPointF at);
    void cancel();
    void showCursor(bool copy);
    void endCursor();
    void showNote();
    // The page's ways out as they are now, for a move that may outlive the page.
    [[nodiscard]] WeekMoves::Callbacks callbacks() const;

    WeekPage& page_;
    WeekMoves moves_;
    WeekGesture gesture_;
    EscapeWatch escape_;
    QPointer<WeekNoteView> noteView_;
    bool cursorSet_ = false;
};
