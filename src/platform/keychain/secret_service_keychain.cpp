#include "platform/keychain/secret_service_keychain.h"

#include <qt6keychain/keychain.h>

#include <QThread>

#include <future>
#include <memory>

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

    // Starts the job in the keychain thread and waits up to `wait` for the value it hands to its
    // promise. The job owns what it needs, since it may answer after this call has given up.
    template <typename T, typename Start>
    std::optional<T> run(Start start, std::chrono::milliseconds wait)
    {
        auto promise = std::make_shared<std::promise<T>>();
        std::future<T> future = promise->get_future();
        QMetaObject::invokeMethod(&context_, [start = std::move(start), promise] { start(promise); },
                                  Qt::QueuedConnection);
        if (future.wait_for(wait) != std::future_status::ready)
            return std::nullopt;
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

SecretServiceKeychain::SecretServiceKeychain(QString service, Log log, std::chrono::milliseconds wait)
    : service_(std::move(service)), log_(std::move(log)), wait_(wait)
{
}

template <typename T, typename Start>
T SecretServiceKeychain::answer(Start start, T failed, const QString& what)
{
    if (std::optional<T> answered = KeychainThread::shared().run<T>(std::move(start), wait_))
        return *answered;
    if (log_ && !loggedTimeOut_.exchange(true))
        log_(QStringLiteral("keychain did not answer a %1 within %2 s; taken as failed")
                 .arg(what)
                 .arg(wait_.count() / 1000.0));
    return failed;
}

Keychain::Item SecretServiceKeychain::read(const QString& key)
{
    auto start = [service = service_, key](const std::shared_ptr<std::promise<Item>>& promise) {
        auto* job = prepared(new QKeychain::ReadPasswordJob(service), key);
        QObject::connect(job, &QKeychain::Job::finished, [job, promise] {
            switch (job->error()) {
            case QKeychain::NoError:
                return promise->set_value({Item::State::found, job->binaryData()});
            case QKeychain::EntryNotFound:
                return promise->set_value({Item::State::missing, {}});
            default:
                return promise->set_value({Item::State::unreadable, {}});
            }
        });
        job->start();
    };
    return answer<Item>(std::move(start), Item{}, QStringLiteral("read"));
}

bool SecretServiceKeychain::set(const QByteArray& data, const QString& key)
{
    // The store replaces an item with the same service and key in place, so a write that
    // fails keeps the old item rather than leaving none.
    auto start = [service = service_, key, data](const std::shared_ptr<std::promise<bool>>& promise) {
        auto* job = prepared(new QKeychain::WritePasswordJob(service), key);
        job->setBinaryData(data);
        QObject::connect(job, &QKeychain::Job::finished, [job, promise] {
            promise->set_value(job->error() == QKeychain::NoError);
        });
        job->start();
    };
    return answer<bool>(std::move(start), false, QStringLiteral("write"));
}
