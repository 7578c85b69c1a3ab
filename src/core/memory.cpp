#include "core/memory.h"

#include "base/log.h"
#include "base/side_by_side.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

namespace Memory {

qint64 footprintMB()
{
    // statm: total program size, then resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    bool ok = false;
    const qint64 pages = fields.size() > 1 ? fields.at(1).toLongLong(&ok) : 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!ok || pageSize <= 0)
        return -1;
    return (pages * pageSize) >> 20;
}

void keepHeapsLean()
{
    // Fixed thresholds: left to itself, glibc raises both after the first large block is freed,
    // and then keeps the free top of each worker thread's heap, a megabyte or more each after a
    // start's parallel reads, which malloc_trim does not reach.
    constexpr int threshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
    // Nor is a top padded: a trimmed heap keeps its padding too, and a start's reads run on a
    // few pools at once, each thread with a heap of its own, whose padded tops came to more than
    // a megabyte. Heaps grow by what they need.
    mallopt(M_TOP_PAD, 0);
    // Small blocks are merged with their free neighbours when freed rather than kept apart for
    // reuse: the events read at start stay for good, scattered among what the read let go of.
    mallopt(M_MXFAST, 0);
    // pcre2's JIT maps executable pages for each compiled pattern, most of a megabyte once the
    // title and link patterns have met events, and compiling them costs more at start than
    // interpreting the short texts they match ever does. A choice the user made stands.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
    SideBySide::endIdleThreadsSoon(*QThreadPool::globalInstance());
}

void settle(const std::optional<QString>& label, double seconds)
{
    QTimer::singleShot(int(seconds * 1000), QCoreApplication::instance(), [label] {
        malloc_trim(0);
        if (label)
            Log::write(QStringLiteral("memory %1: %2 MB").arg(*label).arg(footprintMB()));
    });
}

} // namespace Memory
