#pragma once

#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The undo of a move made in the week grid, kept on the window's undo stack. It is pushed once
// the move is done, so its first (and only) redo does nothing; its undo sends the event back
// once and marks the command obsolete, so the stack drops it and offers no redo.
class WeekUndo final : public QUndoCommand {
public:
    // Sends the event back to where it was: none, or the failure to show.
    using SendBack = std::function<QCoro::Task<std::optional<QString>>()>;
    using Failed = std::function<void(const QString& message)>;
    // What a note holds of its command: it expires once the command is gone.
    using Handle = std::weak_ptr<WeekUndo* const>;

    WeekUndo(const QString& name, SendBack sendBack, Failed failed);

    void undo() override;
    void redo() override {}

    [[nodiscard]] Handle handle() const { return self_; }

    // The note's Undo: through the stack when the command is the next to undo there, else by
    // itself; nothing once it was undone or is gone.
    static void run(const Handle& handle, QUndoStack* stack);

private:
    SendBack sendBack_;
    Failed failed_;
    std::shared_ptr<WeekUndo* const> self_;
};
