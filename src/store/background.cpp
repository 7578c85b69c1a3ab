#include "store/background.h"

#include "base/side_by_side.h"

#include <coroutine>

namespace {

// Resumes its awaiter from the watcher's own signal, in the turn of the event loop that tells of
// the job's end. Awaiting the signal through QCoro queues the resumption for one turn more, and
// that turn may first paint a window: at start, the first refresh waited for the week's first
// frame. The watcher tells of the end by the event loop even when the job is done already.
struct Ended {
    QFutureWatcher<void>* watcher;

    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const
    {
        QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, [awaiting] { awaiting.resume(); },
                         Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}
};

} // namespace

Background::Background()
{
    writer_.setMaxThreadCount(1);
    SideBySide::endIdleThreadsSoon(workers_);
    SideBySide::endIdleThreadsSoon(writer_);
}

Background::~Background()
{
    waitForAll();
}

void Background::keep(QFuture<void> job)
{
    std::erase_if(running_, [](const QFuture<void>& done) { return done.isFinished(); });
    running_.push_back(std::move(job));
}

QCoro::Task<> Background::finished(QObject* owner, QFuture<void> job)
{
    auto* watcher = new QFutureWatcher<void>(owner);
    watcher->setFuture(job);
    co_await Ended{watcher};
    watcher->deleteLater();
}

void Background::write(std::function<void()> job)
{
    // One writer thread takes the jobs first come, first served, so writes of one file land in
    // the order they were handed over.
    lastWrite_ = QtConcurrent::run(&writer_, std::move(job));
    keep(lastWrite_);
}

QCoro::Task<> Background::written(QObject* owner)
{
    if (!lastWrite_.isFinished())
        co_await finished(owner, lastWrite_);
}

void Background::flush()
{
    lastWrite_.waitForFinished();
}

void Background::waitForAll()
{
    for (QFuture<void>& job : running_)
        job.waitForFinished();
    running_.clear();
}
