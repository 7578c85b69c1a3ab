/*
 * Builds the single hub on first use and never destroys it.
 */
#include "base/notice_hub.h"

NoticeHub& NoticeHub::shared()
{
    static NoticeHub* hub = new NoticeHub;
    return *hub;
}
