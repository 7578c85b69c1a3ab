#include "store/store.h"

#include "base/defaults.h"
#include "platform/calendarstore/file_reads.h"
#include "reading/travel.h"
#include "sources/live_store_sources.h"

#include <QCoreApplication>

Store& Store::shared()
{
    // The timers and observers it arms live as long as the process, so the store does too. Its
    // threads must not: a read or write still running when the application object goes would
    // go on into what the process tears down next. So the application waits for them as it
    // ends, whether its event loop ever turned (a developer mode) or not. The calendar files not
    // yet begun are left unread first: a large folder's first read would hold the end up.
    static auto* store = [] {
        auto* made = new Store(LiveStoreSources::shared(), Defaults::standard(), Travel::shared(), &Date::now,
                               nullptr, FirstRead::ahead);
        qAddPostRoutine([] {
            FileReads::closeAll();
            shared().background_.waitForAll();
        });
        return made;
    }();
    return *store;
}
