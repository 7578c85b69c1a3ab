// The store's two files: the events cache, read at start so the last known events show at once,
// and the change file, which carries the change watch across restarts.
#include "store/store.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// The shared store's files, read from the moment the process starts.
struct Ahead {
    QFuture<std::optional<EventsCache::Shape>> cache;
    QFuture<std::optional<ChangeWatch::File>> changes;
};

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
    ahead() = Ahead{QtConcurrent::run(&EventsCache::read), QtConcurrent::run(&ChangeWatch::read)};
}

void Store::useDisk(const std::optional<DiskShape>& disk)
{
    if (!disk)
        return;
    setEvents(disk->events);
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
    const Date now = clock_();
    if (std::optional<Ahead> reads = takeAhead ? std::exchange(ahead(), std::nullopt) : std::nullopt) {
        useDisk(reads->cache.takeResult());
        if (const std::optional<ChangeWatch::File> file = reads->changes.takeResult())
            setChanges(watch_.adopt(*file, now));
        return;
    }
    // The change file is read on a worker while the events cache is read here: the two touch
    // nothing of each other's.
    ChangeWatch* watch = &watch_;
    std::function<std::optional<QList<Change>>()> load = [watch, now] { return watch->load(now); };
    auto loading = background_.begin(std::move(load));
    useDisk(EventsCache::read());
    loading.done.waitForFinished();
    if (const std::optional<QList<Change>>& open = **loading.result)
        setChanges(*open);
}
