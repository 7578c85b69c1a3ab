#include "store/store.h"

#include "base/defaults.h"
#include "reading/travel.h"
#include "sources/live_store_sources.h"

Store& Store::shared()
{
    // The timers and observers it arms live as long as the process, so the store does too.
    static auto* store = new Store(LiveStoreSources::shared(), Defaults::standard(), Travel::shared(), &Date::now,
                                   nullptr, FirstRead::ahead);
    return *store;
}
