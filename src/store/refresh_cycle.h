#pragma once

#include "base/date.h"

#include <QObject>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>

// The store's refresh cycle: its minute clock, the 90-second refresh, the debounced reaction to
// calendar changes, and the one coalescing entry every refresh request goes through. It runs
// the passes; what a pass does is the store's.
class RefreshCycle final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<Date()>;
    using Pass = std::function<QCoro::Task<>()>;

    // `pass` runs one refresh pass; `tick` is called at every whole minute.
    RefreshCycle(Clock clock, Pass pass, std::function<void()> tick);

    // Arms the minute tick and the 90-second refresh.
    void start();
    // Returns once a pass that began after the call has finished. Passes never overlap;
    // requests made during a pass share one more pass.
    QCoro::Task<> refresh();
    // A refresh 0.6 s after the last of a burst of calls.
    void refreshSoon();
    // Arms the tick for the next whole minute.
    void scheduleTick();
    // The first moment after `now` whose second is 0, plus 0.05 s.
    [[nodiscard]] static Date nextTick(Date now);

    [[nodiscard]] bool refreshing() const { return refreshing_; }
    [[nodiscard]] int passesStarted() const { return passesStarted_; }
    [[nodiscard]] int passesDone() const { return passesDone_; }

Q_SIGNALS:
    // A pass has ended; `passesDone()` already counts it.
    void passEnded();

private:
    Clock clock_;
    Pass pass_;
    QTimer tick_;
    QTimer changeDebounce_;
    QTimer googleTimer_;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    int passesStarted_ = 0;
    int passesDone_ = 0;
};
