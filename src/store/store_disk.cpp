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

// Both files, each read on a worker. The change file's index then takes its texts from the cached
// events, still on its worker: with thousands of events that is a good part of a start's work.
// It copies the cache's result, so that is taken only once the change file is done.
Ahead readBoth()
{
    QFuture<Cached> cache = QtConcurrent::run(&readCache);
    QFuture<std::optional<ChangeWatch::File>> changes = QtConcurrent::run([cache] {
        std::optional<ChangeWatch::File> file = ChangeWatch::read();
        if (const Cached cached = cache.result(); file && cached.shape)
            file->shareTexts(cached.shape->events);
        return file;
    });
    return {cache, changes};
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
    std::optional<ChangeWatch::File> file = reads->changes.takeResult();
    const Cached cached = reads->cache.takeResult();
    useDisk(cached.shape, cached.routine);
    if (file)
        setChanges(watch_.adopt(std::move(*file), clock_()));
}
