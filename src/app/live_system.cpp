/*
 * Passes each of the delegate's requests straight to a process-wide service or a static function
 * and keeps no state of its own.
 */
#include "app/live_system.h"

#include "base/log.h"
#include "core/memory.h"
#include "core/prefs.h"
#include "shell/login_item.h"

#include <QApplication>

void LiveSystem::log(const QString& line)
{
    Log::write(line);
}

void LiveSystem::settleMemory(const QString& label, double seconds)
{
    Memory::settle(label, seconds);
}

void LiveSystem::pinHomeZone()
{
    Prefs::homeZone();
}

HotKeys::Outcome LiveSystem::registerHotKey(quint32 identifier, int key, std::function<void()> action)
{
    // The action is moved on, so nothing of it stays in this object.
    return HotKeys::shared().registerKey(identifier, key, std::move(action));
}

bool LiveSystem::registerLoginItem()
{
    return LoginItem::standard().registerItem();
}

void LiveSystem::beep()
{
    QApplication::beep();
}
