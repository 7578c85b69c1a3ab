/*
 * Keeps the account list in one keychain item, with a cached copy in front of it. The public reads
 * and writes take `lock_` and go through `loadLocked` and `saveLocked`, which take `cacheLock_`
 * briefly inside it; that order must stay, or two threads could block each other. `known` takes
 * `cacheLock_` alone and leaves the slow read to a background task.
 */
#include "sources/google_accounts.h"

#include "core/json_reader.h"
#include "base/log.h"
#include "platform/keychain/secret_service_keychain.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QStringList addresses(const QList<GoogleTokens>& list)
{
    QStringList found;
    for (const GoogleTokens& tokens : list)
        if (tokens.email)
            found.append(*tokens.email);
    return found;
}

} // namespace

GoogleAccounts::GoogleAccounts(Keychain& keychain) : keychain_(keychain) {}

// Kept to the end of the process: a read that waits on the keychain must not hold up its exit.
GoogleAccounts& GoogleAccounts::shared()
{
    static auto* keychain = new SecretServiceKeychain(service, &Log::write);
    static auto* accounts = new GoogleAccounts(*keychain);
    return *accounts;
}

QList<GoogleTokens> GoogleAccounts::load()
{
    const QMutexLocker locker(&lock_);
    return loadLocked().value_or(QList<GoogleTokens>());
}

void GoogleAccounts::save(const QList<GoogleTokens>& list)
{
    const QMutexLocker locker(&lock_);
    saveLocked(list);
}

void GoogleAccounts::update(const GoogleTokens& tokens)
{
    const QMutexLocker locker(&lock_);
    std::optional<QList<GoogleTokens>> list = loadLocked();
    if (!list)
        return;
    const auto same = std::find_if(list->begin(), list->end(), [&](const GoogleTokens& stored) {
        return stored.email == tokens.email;
    });
    if (same == list->end())
        return;
    *same = tokens;
    saveLocked(*list);
}

bool GoogleAccounts::replaceOrAppend(const GoogleTokens& tokens)
{
    const QMutexLocker locker(&lock_);
    std::optional<QList<GoogleTokens>> list = loadLocked();
    if (!list)
        return false;
    // Two absent addresses compare equal, so the extra test keeps a sign-in without an address
    // from replacing another such entry; it is appended instead.
    const auto same = std::find_if(list->begin(), list->end(), [&](const GoogleTokens& stored) {
        return stored.email && stored.email == tokens.email;
    });
    if (same == list->end())
        list->append(tokens);
    else
        *same = tokens;
    saveLocked(*list);
    return true;
}

void GoogleAccounts::remove(const QString& email)
{
    const QMutexLocker locker(&lock_);
    std::optional<QList<GoogleTokens>> list = loadLocked();
    if (!list)
        return;
    // An entry without an address never equals the given one and stays in the list.
    list->removeIf([&](const GoogleTokens& stored) { return stored.email == email; });
    saveLocked(*list);
}

QStringList GoogleAccounts::emails()
{
    return addresses(load());
}

QList<GoogleTokens> GoogleAccounts::known()
{
    const QMutexLocker locker(&cacheLock_);
    if (cached_)
        return *cached_;
    // Replacing the future of a std::async task waits for that task. Doing so while it still runs
    // would hang here, because the task needs `cacheLock_`, which this method holds.
    if (!reading_.valid() || reading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        readInBackground();
    return {};
}

QStringList GoogleAccounts::knownEmails()
{
    return addresses(known());
}

void GoogleAccounts::readInBackground()
{
    reading_ = std::async(std::launch::async, [this] {
        if (load().isEmpty())
            return;
        // Queued to the thread of `context_`, since this lambda runs on the background thread.
        // With `context_` as the receiver, the call is dropped if the object goes first.
        QMetaObject::invokeMethod(&context_, [this] {
            if (onFound)
                onFound();
        });
    });
}

std::optional<QList<GoogleTokens>> GoogleAccounts::loadLocked()
{
    {
        const QMutexLocker locker(&cacheLock_);
        if (cached_)
            return *cached_;
    }
    const Keychain::Item item = keychain_.read(key);
    // Unreadable and missing must stay apart: the first makes the callers that change the list
    // give up, the second lets them start from an empty list.
    if (item.state == Keychain::Item::State::unreadable)
        return std::nullopt;
    if (item.state == Keychain::Item::State::missing)
        return QList<GoogleTokens>();
    const auto list = readJsonList<GoogleTokens>(QJsonDocument::fromJson(item.data).array());
    if (!list)
        return QList<GoogleTokens>();
    // An empty list is not cached, so an item another process fills is still found.
    if (!list->isEmpty()) {
        const QMutexLocker locker(&cacheLock_);
        cached_ = *list;
    }
    return *list;
}

void GoogleAccounts::saveLocked(const QList<GoogleTokens>& list)
{
    keychain_.set(QJsonDocument(writeJsonList(list)).toJson(QJsonDocument::Compact), key);
    const QMutexLocker locker(&cacheLock_);
    // An empty list is cached here too, so after the last account is removed `known` answers
    // without starting a read.
    cached_ = list;
}
