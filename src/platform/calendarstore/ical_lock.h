#pragma once

#include <QReadWriteLock>

// libical keeps a parsed calendar's state in the calendar itself, and its process-wide scratch
// state (the error code, the ring of temporary strings) per thread. What it shares between
// threads is its table of built-in zones: writes use those zones, reads look names up in it (a
// zoned EXDATE), and loading one has raced with other uses of the table in libical before. So
// reads run side by side and a write runs alone. Reads hold the lock per event, never across a
// whole file, so a write waits for one event at most. The first lock loads the table, so no read
// or write ever finds it half loaded.
class IcalLock final {
public:
    enum class Use { Read, Write };

    explicit IcalLock(Use use);
    // What the first lock does before it locks, for work outside any lock.
    static void prepare();
    ~IcalLock();
    IcalLock(const IcalLock&) = delete;
    IcalLock& operator=(const IcalLock&) = delete;
};
