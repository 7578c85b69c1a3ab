#include "devmodes/live/live_task.h"

#include <QCoreApplication>
#include <QTimer>

namespace LiveTask {
namespace {

// The task's maker is held by the caller's frame, which outlives the loop.
QCoro::Task<> thenExit(const std::function<QCoro::Task<>()>* task)
{
    co_await (*task)();
    QCoreApplication::exit(0);
}

} // namespace

int run(std::function<QCoro::Task<>()> task)
{
    QTimer::singleShot(0, [&task] { thenExit(&task); });
    return QCoreApplication::exec();
}

} // namespace LiveTask
