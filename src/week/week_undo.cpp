/*
 * Sends a moved event back once, whether asked by the undo stack or through a handle; both ways
 * end in `undo`, which starts a coroutine holding its own copies of the callbacks.
 */
#include "week/week_undo.h"

namespace {

// Runs apart from the command, which the stack deletes as soon as its undo returns.
QCoro::Task<> sendingBack(WeekUndo::SendBack sendBack, WeekUndo::Failed failed)
{
    const std::optional<QString> message = co_await sendBack();
    if (message)
        failed(*message);
}

} // namespace

WeekUndo::WeekUndo(const QString& name, SendBack sendBack, Failed failed)
    : QUndoCommand(name)
    , sendBack_(std::move(sendBack))
    , failed_(std::move(failed))
    , self_(std::make_shared<WeekUndo* const>(this))
{
}

void WeekUndo::undo()
{
    if (isObsolete())
        return;
    setObsolete(true);
    sendingBack(sendBack_, failed_);
}

void WeekUndo::run(const Handle& handle, QUndoStack* stack)
{
    const std::shared_ptr<WeekUndo* const> alive = handle.lock();
    if (!alive)
        return;
    WeekUndo* command = *alive;
    // The stack's index counts the commands done, so the next to undo sits one below it. Going
    // through the stack keeps that index right.
    if (stack && stack->index() > 0 && stack->command(stack->index() - 1) == command)
        stack->undo();
    else
        command->undo();
}
