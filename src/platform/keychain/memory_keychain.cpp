#include "platform/keychain/memory_keychain.h"

std::optional<QByteArray> MemoryKeychain::get(const QString& key)
{
    const QMutexLocker locker(&mutex_);
    const auto found = items_.constFind(key);
    if (found == items_.cend())
        return std::nullopt;
    return *found;
}

bool MemoryKeychain::set(const QByteArray& data, const QString& key)
{
    const QMutexLocker locker(&mutex_);
    items_.insert(key, data);
    return true;
}
