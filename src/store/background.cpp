#include "store/background.h"

Background::Background()
{
    writer_.setMaxThreadCount(1);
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
    co_await qCoro(watcher, &QFutureWatcher<void>::finished);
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
