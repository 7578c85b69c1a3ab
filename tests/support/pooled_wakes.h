#pragma once

#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

// How often the threads of Qt's global thread pool have woken: the sum of their voluntary context
// switches. Qt's painter runs large translucent fills on that pool, so a paint that wakes none of
// its threads (or starts none) leaves the sum as it was. While one of these lives, the pool's idle
// threads wait without expiring, so a thread that ends cannot take its count along.
class PooledWakes {
public:
    PooledWakes() : expiry_(QThreadPool::globalInstance()->expiryTimeout())
    {
        QThreadPool::globalInstance()->setExpiryTimeout(-1);
    }
    ~PooledWakes() { QThreadPool::globalInstance()->setExpiryTimeout(expiry_); }
    PooledWakes(const PooledWakes&) = delete;
    PooledWakes& operator=(const PooledWakes&) = delete;

    [[nodiscard]] static qint64 now()
    {
        qint64 sum = 0;
        const QString tasks = QStringLiteral("/proc/self/task/");
        for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks + thread + QStringLiteral("/status"));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> lines = status.readAll().split('\n');
            if (lines.isEmpty() || lines.first() != "Name:\tThread (pooled)")
                continue;
            for (const QByteArray& line : lines) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
        }
        return sum;
    }

    // The sum once the threads woken last have gone back to sleep: a thread that ended its task
    // switches out a moment later, and on a busy machine that moment can come after the sum is read.
    [[nodiscard]] static qint64 settled()
    {
        qint64 last = now();
        for (int tries = 0; tries < 50; ++tries) {
            QThread::msleep(20);
            const qint64 next = now();
            if (next == last)
                break;
            last = next;
        }
        return last;
    }

private:
    int expiry_;
};
