// The store's two files: the events cache, read at start so the last known events show at once,
// and the change file, which carries the change watch across restarts.
#include "store/store.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// The events cache and the routine of its events, which takes thousands of titles to work out.
struct Cached {
    std::optional<EventsCache::Shape> shape;
    Rhythm routine;
};

Cached readCache()
{
    Cached cached{EventsCache::read(), {}};
    if (cached.shape)
        cached.routine = Rhythm(cached.shape->events, {});
    return cached;
}

// The shared store's files, read from the moment the process starts.
struct Ahead {
    QFuture<Cached> cache;
    QFuture<std::optional<ChangeWatch::File>> changes;
};

// Both files, each read on a worker: the two touch nothing of each other's.
Ahead readBoth()
{
    return {QtConcurrent::run(&readCache), QtConcurrent::run(&ChangeWatch::read)};
}

// Never released: a process that ends before the store takes the reads (another instance was
// running) leaves them to the pool, which outlives every static.
std::optional<Ahead>& ahead()
{
    static auto* reads = new std::optional<Ahead>;
    return *reads;
}

} // namespace

QString Store::diskPath()
{
    return EventsCache::path();
}

QString Store::watchPath()
{
    return ChangeWatch::path();
}

void Store::readFilesAhead()
{
    ahead() = readBoth();
}

void Store::useDisk(const std::optional<DiskShape>& disk, const Rhythm& routine)
{
    if (!disk)
        return;
    setEvents(disk->events, routine);
    setCalendars(disk->calendars);
    handOutPens();
}

void Store::saveDisk()
{
    background_.write([cache = &cache_, events = events_, calendars = calendars_, saved = clock_()] {
        cache->save(events, calendars, saved);
    });
}

void Store::readFiles(bool takeAhead)
{
    std::optional<Ahead> reads = takeAhead ? std::exchange(ahead(), std::nullopt) : std::nullopt;
    if (!reads)
        reads = readBoth();
    const Cached cached = reads->cache.takeResult();
    useDisk(cached.shape, cached.routine);
    if (const std::optional<ChangeWatch::File> file = reads->changes.takeResult())
        setChanges(watch_.adopt(*file, clock_(), events_));
}
