#pragma once

#include <QReadWriteLock>

// libical keeps a parsed calendar's state in the calendar itself, and its process-wide scratch
// state (the error code, the ring of temporary strings) per thread. What it shares between
// threads is its table of built-in zones: only writes use those zones, and loading one has raced
// with other uses of the table in libical before. So reads run side by side and a write runs
// alone. The first lock loads the table, so no read or write ever finds it half loaded.
class IcalLock final {
public:
    enum class Use { Read, Write };

    explicit IcalLock(Use use);
    ~IcalLock();
    IcalLock(const IcalLock&) = delete;
    IcalLock& operator=(const IcalLock&) = delete;
};
