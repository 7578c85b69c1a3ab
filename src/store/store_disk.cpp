// The store's two files: the events cache, read at start so the last known events show at once,
// and the change file, which carries the change watch across restarts.
#include "store/store.h"

QString Store::diskPath()
{
    return EventsCache::path();
}

QString Store::watchPath()
{
    return ChangeWatch::path();
}

void Store::readDisk()
{
    const auto disk = EventsCache::read();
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

void Store::readFiles()
{
    // The change file is read on a worker while the events cache is read here: the two touch
    // nothing of each other's.
    const Date now = clock_();
    ChangeWatch* watch = &watch_;
    std::function<std::optional<QList<Change>>()> load = [watch, now] { return watch->load(now); };
    auto loading = background_.begin(std::move(load));
    readDisk();
    loading.done.waitForFinished();
    if (const std::optional<QList<Change>>& open = **loading.result)
        setChanges(*open);
}
