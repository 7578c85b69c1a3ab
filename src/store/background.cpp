#include "store/background.h"

Background::Background()
{
    writer_.setMaxThreadCount(1);
}

Background::~Background()
{
    waitForAll();
}

QFutureWatcher<void>* Background::track(QFuture<void> future, QObject* owner)
{
    std::erase_if(running_, [](const QFuture<void>& done) { return done.isFinished(); });
    running_.push_back(future);
    auto* watcher = new QFutureWatcher<void>(owner);
    watcher->setFuture(future);
    return watcher;
}

void Background::write(std::function<void()> job)
{
    std::erase_if(running_, [](const QFuture<void>& done) { return done.isFinished(); });
    // One writer thread takes the jobs first come, first served, so writes of one file land in
    // the order they were handed over.
    lastWrite_ = QtConcurrent::run(&writer_, std::move(job));
    running_.push_back(lastWrite_);
}

QCoro::Task<> Background::written(QObject* owner)
{
    if (lastWrite_.isFinished())
        co_return;
    auto* watcher = new QFutureWatcher<void>(owner);
    watcher->setFuture(lastWrite_);
    co_await qCoro(watcher, &QFutureWatcher<void>::finished);
    watcher->deleteLater();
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
