/*
 * Asks for a watcher at each call, so an item already made keeps its kind when one appears later.
 */
#include "platform/statusitem/status_item_factory.h"

#include "platform/statusitem/sni_status_item.h"
#include "platform/statusitem/tray_icon_status_item.h"

std::unique_ptr<StatusItem> StatusItemFactory::make(const QString& id)
{
    if (SniStatusItem::watcherRuns())
        return std::make_unique<SniStatusItem>(id);
    return std::make_unique<TrayIconStatusItem>();
}
