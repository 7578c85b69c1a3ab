#include "base/side_by_side.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace SideBySide {

namespace {

// The parts of a start's reads mostly make and fill memory: past a few threads they only queue
// for the allocator and the address space's lock, and take from the main thread, which sets up
// the application meanwhile, the cores and the lock it needs.
constexpr qsizetype mostThreads = 4;

} // namespace

void run(qsizetype items, qsizetype perPart, const std::function<void(qsizetype first, qsizetype end)>& part)
{
    const qsizetype count = (items + perPart - 1) / perPart;
    if (count <= 0)
        return;
    // A helper that comes free only after every part is taken still finds this state, and
    // leaves without touching `part`, which is gone by then.
    struct Shared {
        std::atomic<qsizetype> next = 0;
        std::atomic<qsizetype> left;
        QSemaphore done;
    };
    const auto shared = std::make_shared<Shared>();
    shared->left = count;
    const auto take = [shared, count, items, perPart, work = &part] {
        for (qsizetype index = shared->next++; index < count; index = shared->next++) {
            (*work)(index * perPart, std::min(items, (index + 1) * perPart));
            if (--shared->left == 0)
                shared->done.release();
        }
    };
    const qsizetype helpers = std::min<qsizetype>({count, QThread::idealThreadCount(), mostThreads}) - 1;
    for (qsizetype helper = 0; helper < helpers; ++helper)
        QThreadPool::globalInstance()->start(take);
    take();
    shared->done.acquire();
}

void endIdleThreadsSoon(QThreadPool& pool)
{
    pool.setExpiryTimeout(1000);
}

} // namespace SideBySide
