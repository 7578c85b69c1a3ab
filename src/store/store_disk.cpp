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

void Store::loadWatch()
{
    if (const auto open = watch_.load(clock_()))
        setChanges(*open);
}
