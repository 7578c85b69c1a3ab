#include "platform/keychain/secret_service_keychain.h"

#include <qt6keychain/keychain.h>

#include <QThread>

#include <future>

namespace {

// QtKeychain queues its jobs on an executor that belongs to the thread of the first job ever
// started, so every job of the process runs in this one thread.
class KeychainThread final {
public:
    KeychainThread()
    {
        thread_.setObjectName(QStringLiteral("keychain"));
        thread_.start();
        context_.moveToThread(&thread_);
    }
    ~KeychainThread()
    {
        thread_.quit();
        thread_.wait();
    }
    KeychainThread(const KeychainThread&) = delete;
    KeychainThread& operator=(const KeychainThread&) = delete;

    static KeychainThread& shared()
    {
        static KeychainThread thread;
        return thread;
    }

    // Starts the job in the keychain thread and waits for the value it hands to its promise.
    template <typename T, typename Start>
    T run(Start start)
    {
        std::promise<T> promise;
        std::future<T> future = promise.get_future();
        QMetaObject::invokeMethod(&context_, [&] { start(promise); }, Qt::QueuedConnection);
        return future.get();
    }

private:
    QThread thread_;
    QObject context_;
};

template <typename Job>
Job* prepared(Job* job, const QString& key)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

SecretServiceKeychain::SecretServiceKeychain(QString service) : service_(std::move(service)) {}

std::optional<QByteArray> SecretServiceKeychain::get(const QString& key)
{
    using Result = std::optional<QByteArray>;
    return KeychainThread::shared().run<Result>([&](std::promise<Result>& promise) {
        auto* job = prepared(new QKeychain::ReadPasswordJob(service_), key);
        QObject::connect(job, &QKeychain::Job::finished, [job, &promise] {
            promise.set_value(job->error() == QKeychain::NoError ? Result(job->binaryData())
                                                                 : std::nullopt);
        });
        job->start();
    });
}

bool SecretServiceKeychain::set(const QByteArray& data, const QString& key)
{
    // The store replaces an item with the same service and key in place, so a write that
    // fails keeps the old item rather than leaving none.
    return KeychainThread::shared().run<bool>([&](std::promise<bool>& promise) {
        auto* job = prepared(new QKeychain::WritePasswordJob(service_), key);
        job->setBinaryData(data);
        QObject::connect(job, &QKeychain::Job::finished, [job, &promise] {
            promise.set_value(job->error() == QKeychain::NoError);
        });
        job->start();
    });
}
