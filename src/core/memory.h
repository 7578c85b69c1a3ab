#pragma once

#include <QString>

#include <optional>

// Returns freed memory to the system some time after heavy work, and can log the footprint.
namespace Memory {

// Sets the allocator up for a process that lives for days beside other programs: it gives
// freed memory back rather than keeping it for a peak that comes once, at start, and pattern
// matching maps no code of its own. Called first, before any thread starts.
void keepHeapsLean();
// After `seconds`, on the application's thread: releases free heap memory and, with a label,
// logs "memory <label>: <N> MB". Returns at once.
void settle(const std::optional<QString>& label, double seconds);
// The process's resident memory in whole MiB, or -1 when it cannot be read.
qint64 footprintMB();

} // namespace Memory
