#pragma once

#include <QtGlobal>

#include <functional>

class QThreadPool;

// Work on many items, in parts of a few consecutive items each, done on the calling thread and
// on up to three of the global pool's threads as they come free. The caller starts at once and
// does every part itself when the pool is busy, so handing work over never makes it wait longer
// than doing it alone.
namespace SideBySide {

// Calls `part` once for each run of up to `perPart` items among `count`, with the run's first
// item and the one past its last, from any of the threads taking part; returns once every call
// has returned.
void run(qsizetype count, qsizetype perPart, const std::function<void(qsizetype first, qsizetype end)>& part);

// Makes the pool's threads end after a second without work. Each thread keeps blocks it freed
// for its own next use, which only its end gives back: a start's many threads would hold them
// until the work comes again, often hours later, and keep the pages under them from the system.
void endIdleThreadsSoon(QThreadPool& pool);

} // namespace SideBySide
