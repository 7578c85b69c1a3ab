/*
 * Keeps the items in a hash behind one mutex, so calls may come from several threads; reads answer
 * found or missing, never unreadable.
 */
#include "platform/keychain/memory_keychain.h"

Keychain::Item MemoryKeychain::read(const QString& key)
{
    const QMutexLocker locker(&mutex_);
    const auto found = items_.constFind(key);
    if (found == items_.cend())
        return {Item::State::missing, {}};
    return {Item::State::found, *found};
}

bool MemoryKeychain::set(const QByteArray& data, const QString& key)
{
    const QMutexLocker locker(&mutex_);
    items_.insert(key, data);
    return true;
}
