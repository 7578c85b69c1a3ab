/*
 * Keeps the last zone with the time it was asked for, both guarded by one mutex.
 */
#include "base/system_zone.h"

#include <QMutexLocker>

QTimeZone SystemZone::current()
{
    static SystemZone shared(&std::chrono::steady_clock::now);
    return shared.zone();
}

SystemZone::SystemZone(Clock clock) : clock_(std::move(clock)) {}

QTimeZone SystemZone::zone()
{
    // Read before the lock, so after a wait it may precede askedAt_; the negative age just reuses
    // the zone.
    const auto now = clock_();
    QMutexLocker lock(&mutex_);
    if (!askedAt_ || now - *askedAt_ >= refresh) {
        zone_ = QTimeZone::systemTimeZone();
        askedAt_ = now;
    }
    return zone_;
}
