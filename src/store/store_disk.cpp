// The store's two files: the events cache, read at start so the last known events show at once,
// and the change file, which carries the change watch across restarts.
#include "store/store.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// The shared store's files, read from the moment the process starts.
struct Ahead {
    QFuture<std::optional<EventsCache::Shape>> cache;
    QFuture<Rhythm> routine;
    QFuture<std::optional<ChangeWatch::File>> changes;
};

// Both files, each read on a worker. The routine of the cached events and the change file's
// index, which takes its texts from them, are then worked out side by side: with thousands of
// events each is a good part of a start's work, and the store waits for both. Both only read
// the cache's result, so each copies it once it is done.
Ahead readBoth()
{
    QFuture<std::optional<EventsCache::Shape>> cache = QtConcurrent::run(&EventsCache::read);
    QFuture<Rhythm> routine = QtConcurrent::run([cache] {
        const std::optional<EventsCache::Shape> shape = cache.result();
        return shape ? Rhythm(shape->events, {}) : Rhythm();
    });
    QFuture<std::optional<ChangeWatch::File>> changes = QtConcurrent::run([cache] {
        return ChangeWatch::read([cache] {
            const std::optional<EventsCache::Shape> shape = cache.result();
            return shape ? shape->events : QList<CalEvent>();
        });
    });
    return {cache, routine, changes};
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
    const Rhythm routine = reads->routine.takeResult();
    useDisk(reads->cache.takeResult(), routine);
    if (file)
        setChanges(watch_.adopt(std::move(*file), clock_()));
}
