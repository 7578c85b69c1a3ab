#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

// The modes that await something run as a task once the event loop turns; the loop ends with
// status 0 when the task does.
namespace LiveTask {

int run(std::function<QCoro::Task<>()> task);

} // namespace LiveTask
