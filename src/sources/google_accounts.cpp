#include "sources/google_accounts.h"

#include "core/json_reader.h"
#include "platform/keychain/secret_service_keychain.h"

#include <QJsonArray>
#include <QJsonDocument>

GoogleAccounts::GoogleAccounts(Keychain& keychain) : keychain_(keychain) {}

GoogleAccounts& GoogleAccounts::shared()
{
    static SecretServiceKeychain keychain(service);
    static GoogleAccounts accounts(keychain);
    return accounts;
}

QList<GoogleTokens> GoogleAccounts::load()
{
    const QMutexLocker locker(&lock_);
    return loadLocked();
}

void GoogleAccounts::save(const QList<GoogleTokens>& list)
{
    const QMutexLocker locker(&lock_);
    saveLocked(list);
}

void GoogleAccounts::update(const GoogleTokens& tokens)
{
    const QMutexLocker locker(&lock_);
    QList<GoogleTokens> list = loadLocked();
    const auto same = std::find_if(list.begin(), list.end(), [&](const GoogleTokens& stored) {
        return stored.email == tokens.email;
    });
    if (same == list.end())
        return;
    *same = tokens;
    saveLocked(list);
}

void GoogleAccounts::replaceOrAppend(const GoogleTokens& tokens)
{
    const QMutexLocker locker(&lock_);
    QList<GoogleTokens> list = loadLocked();
    const auto same = std::find_if(list.begin(), list.end(), [&](const GoogleTokens& stored) {
        return stored.email && stored.email == tokens.email;
    });
    if (same == list.end())
        list.append(tokens);
    else
        *same = tokens;
    saveLocked(list);
}

void GoogleAccounts::remove(const QString& email)
{
    const QMutexLocker locker(&lock_);
    QList<GoogleTokens> list = loadLocked();
    list.removeIf([&](const GoogleTokens& stored) { return stored.email == email; });
    saveLocked(list);
}

QStringList GoogleAccounts::emails()
{
    QStringList addresses;
    for (const GoogleTokens& tokens : load())
        if (tokens.email)
            addresses.append(*tokens.email);
    return addresses;
}

QList<GoogleTokens> GoogleAccounts::loadLocked()
{
    if (cached_)
        return *cached_;
    const auto data = keychain_.get(key);
    if (!data)
        return {};
    const auto list = readJsonList<GoogleTokens>(QJsonDocument::fromJson(*data).array());
    if (!list)
        return {};
    // An empty list is not cached, so an item another process fills is still found.
    if (!list->isEmpty())
        cached_ = *list;
    return *list;
}

void GoogleAccounts::saveLocked(const QList<GoogleTokens>& list)
{
    keychain_.set(QJsonDocument(writeJsonList(list)).toJson(QJsonDocument::Compact), key);
    cached_ = list;
}
