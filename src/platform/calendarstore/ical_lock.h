#pragma once

#include <QMutexLocker>

// libical keeps process-wide state (its zone table, its error state, its memory ring) and is
// not safe to call from two threads at once: every use of it holds this lock. The first lock
// loads the zone table, so a reader never triggers that load half-way through another's work.
class IcalLock final {
public:
    IcalLock();
    IcalLock(const IcalLock&) = delete;
    IcalLock& operator=(const IcalLock&) = delete;

private:
    QMutexLocker<QMutex> locker_;
};
