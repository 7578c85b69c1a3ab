#pragma once

#include <QtGlobal>

#include <functional>

// Work in numbered parts, done on the calling thread and on the global pool's threads as they
// come free. The caller starts at once and does every part itself when the pool is busy, so
// handing work over never makes it wait longer than doing it alone.
namespace SideBySide {

// Calls `part` once for every index below `count`, from any of the threads taking part; returns
// once every call has returned.
void run(qsizetype count, const std::function<void(qsizetype)>& part);

} // namespace SideBySide
