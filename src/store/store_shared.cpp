#include "store/store.h"

#include "base/defaults.h"
#include "reading/travel.h"
#include "sources/live_store_sources.h"

#include <QCoreApplication>

Store& Store::shared()
{
    // The timers and observers it arms live as long as the process, so the store does too. Its
    // threads must not: a read or write still running when the application object goes would
    // go on into what the process tears down next. So the application waits for them as it
    // ends, whether its event loop ever turned (a developer mode) or not.
    static auto* store = [] {
        auto* made = new Store(LiveStoreSources::shared(), Defaults::standard(), Travel::shared(), &Date::now,
                               nullptr, FirstRead::ahead);
        qAddPostRoutine([] { shared().background_.waitForAll(); });
        return made;
    }();
    return *store;
}
