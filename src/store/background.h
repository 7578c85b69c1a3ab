#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The store's own threads: workers for the calendar reads and the heavy parts of a pass, and one
// writer that puts files down in the order they were handed over. The global pool also paints,
// and a long read must not stall that. Work handed over gets copies; results come back on the
// thread that awaits them.
class Background final {
public:
    Background();
    // Waits for every job still running.
    ~Background();

    // Runs `work` on a worker. The result is handed over through a buffer of its own rather than
    // as the future's, which would keep a second hold on thousands of events. It comes back
    // through a watcher that is `owner`'s child: an owner that goes away during the work takes
    // it along, and the caller then never resumes into an object that is gone. Even work that is
    // done at once comes back by the event loop, as any wait for another thread does.
    template <typename T>
    QCoro::Task<T> run(QObject* owner, std::function<T()> work)
    {
        const auto result = std::make_shared<std::optional<T>>();
        std::function<void()> job = [work = std::move(work), result] { result->emplace(work()); };
        auto* watcher = track(QtConcurrent::run(&workers_, std::move(job)), owner);
        co_await qCoro(watcher, &QFutureWatcher<void>::finished);
        watcher->deleteLater();
        co_return std::move(**result);
    }

    // Queues a write behind the ones handed over before.
    void write(std::function<void()> job);
    // Returns once every write handed over so far is down.
    QCoro::Task<> written(QObject* owner);
    // Waits, blocking, until every write handed over so far is down.
    void flush();
    // Waits, blocking, for every job still running.
    void waitForAll();

private:
    QFutureWatcher<void>* track(QFuture<void> future, QObject* owner);

    QThreadPool workers_;
    QThreadPool writer_;
    std::vector<QFuture<void>> running_;
    QFuture<void> lastWrite_;
};
