#pragma once

#include "platform/statusitem/status_item.h"

#include <QString>

#include <memory>

// Makes the tray item the session can show: the desktop's StatusNotifierItem protocol when a
// watcher runs on the session bus, a plain tray icon otherwise. The one place that knows both
// kinds, so neither kind knows the other or the choice.
namespace StatusItemFactory {

// `id` names the item to the tray host ("kelvoy", "kelvoy-join").
std::unique_ptr<StatusItem> make(const QString& id);

} // namespace StatusItemFactory
