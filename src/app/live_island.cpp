/*
 * Answers the island's questions from the store, the travel estimator and the settings, reading
 * them afresh at each call and caching nothing. Presses go the other way: joining and redrawing
 * pass to the delegate, directions to Travel, and a put-off key is written to the store.
 */
#include "app/live_island.h"

#include "core/prefs.h"
#include "platform/motion/reduce_motion.h"
#include "platform/sound/chime.h"
#include "shell/app_delegate.h"
#include "store/store.h"

LiveIsland::LiveIsland(Store& store, Travel& travel, Defaults& defaults, AppDelegate& delegate)
    : store_(store), travel_(travel), defaults_(defaults), delegate_(delegate)
{
    // The first read of the desktop's motion setting, so the first island already has it.
    ReduceMotion::current();
}

Date LiveIsland::now() const
{
    return store_.now();
}

// Calls that have already started are added after the upcoming events, so the list as a whole need
// not be in order of time.
QList<CalEvent> LiveIsland::events(Date now) const
{
    return store_.upcoming(now) + store_.startedCalls(now);
}

Rhythm LiveIsland::rhythm() const
{
    return store_.rhythm();
}

QSet<QString> LiveIsland::putOff() const
{
    return store_.putOff();
}

QSet<QString> LiveIsland::joined() const
{
    return store_.joined();
}

Travel::Trip LiveIsland::trip(const CalEvent& event, Date now) const
{
    return travel_.trip(event, now);
}

// Passes on the minutes alone, and none when there is no estimate yet, which is not the same as 0
// minutes.
std::optional<int> LiveIsland::estimateMinutes(const CalEvent& event) const
{
    if (const auto estimate = travel_.estimate(event))
        return estimate->minutes;
    return std::nullopt;
}

void LiveIsland::join(const CalEvent& event)
{
    delegate_.join(event);
}

void LiveIsland::openDirections(const QString& place, Travel::Mode mode)
{
    Travel::openDirections(place, mode);
}

void LiveIsland::putOffInsert(const QString& doneKey)
{
    // The store takes the whole set, so the key is joined to the present one; a key already there
    // leaves the set as it was.
    store_.setPutOff(store_.putOff() | QSet<QString>{doneKey});
}

void LiveIsland::refreshSurfaces()
{
    delegate_.surfaceRefresh();
}

bool LiveIsland::chime() const
{
    return Prefs::chime();
}

void LiveIsland::playChime()
{
    Chime::play();
}

bool LiveIsland::reduceMotion() const
{
    return ReduceMotion::current();
}

const Defaults& LiveIsland::defaults() const
{
    return defaults_;
}
