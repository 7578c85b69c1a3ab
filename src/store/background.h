#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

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

    // Work begun on a worker and the buffer its result lands in.
    template <typename T>
    struct Begun {
        QFuture<void> done;
        std::shared_ptr<std::optional<T>> result;
    };

    // Runs `work` on a worker. The result is handed over through a buffer of its own rather than
    // as the future's, which would keep a second hold on thousands of events. It comes back
    // through a watcher that is `owner`'s child: an owner that goes away during the work takes
    // it along, and the caller then never resumes into an object that is gone. Even work that is
    // done at once comes back by the event loop, as any wait for another thread does.
    template <typename T>
    QCoro::Task<T> run(QObject* owner, std::function<T()> work)
    {
        const Begun<T> begun = begin(std::move(work));
        co_await finished(owner, begun.done);
        co_return std::move(**begun.result);
    }

    // Begins `work` on a worker now; `take` hands its result over once, later.
    template <typename T>
    Begun<T> begin(std::function<T()> work)
    {
        const auto result = std::make_shared<std::optional<T>>();
        std::function<void()> job = [work = std::move(work), result] { result->emplace(work()); };
        QFuture<void> done = QtConcurrent::run(&workers_, std::move(job));
        keep(done);
        return {done, result};
    }

    // Begins `work` on a worker once `first` is done, with its result, which stays in place:
    // `first`'s result is taken only once this work is done.
    template <typename T, typename U>
    Begun<U> after(const Begun<T>& first, std::function<U(const T&)> work)
    {
        const auto result = std::make_shared<std::optional<U>>();
        QFuture<void> begun = first.done;
        QFuture<void> done = begun.then(&workers_, [work = std::move(work), input = first.result, result] {
            result->emplace(work(**input));
        });
        keep(done);
        return {done, result};
    }

    // The result of work begun before: at once when it is done, else by the event loop as `run`
    // hands results back.
    template <typename T>
    QCoro::Task<T> take(QObject* owner, Begun<T> begun)
    {
        if (!begun.done.isFinished())
            co_await finished(owner, begun.done);
        co_return std::move(**begun.result);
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
    // Holds the job until it is done, so the waits for all see it.
    void keep(QFuture<void> job);
    // Returns once `job` is done, by the event loop, through a watcher that is `owner`'s child.
    static QCoro::Task<> finished(QObject* owner, QFuture<void> job);

    QThreadPool workers_;
    QThreadPool writer_;
    std::vector<QFuture<void>> running_;
    QFuture<void> lastWrite_;
};
