#pragma once

#include "sources/google_tokens.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <functional>
#include <future>
#include <optional>

class Keychain;

// The signed-in Google accounts, kept in one keychain item as a JSON array in the order of
// sign-in. The list read or written last is cached for the life of the object, so the keychain
// is read until a non-empty list is found and never after a save. Every read-modify-write holds
// the lock throughout, so two callers (a sign-in, a refresh, a removal) never lose each other's
// change. The lock is never held across a network request.
//
// A locked keyring can hold a read behind its unlock prompt, so whatever must not wait (the
// start, the refresh passes) asks for the `known()` accounts instead: those join when the
// keychain answers.
class GoogleAccounts final {
public:
    static inline const QString service = QStringLiteral("com.kelvoy.calendar");
    static inline const QString key = QStringLiteral("google-accounts");

    explicit GoogleAccounts(Keychain& keychain);
    // The accounts in the desktop's Secret Service.
    static GoogleAccounts& shared();

    // All accounts; empty when none are stored or the item is unreadable.
    [[nodiscard]] QList<GoogleTokens> load();
    void save(const QList<GoogleTokens>& list);
    // The read-modify-writes below change nothing while the keychain cannot be read, so a locked
    // or silent keyring never has its stored list replaced by one built from nothing.

    // Replaces the first entry with the same address (both absent counts as the same); an
    // account that is not stored (removed meanwhile) is not brought back.
    void update(const GoogleTokens& tokens);
    // Replaces the first entry with the same present address, else appends: a new sign-in.
    // False when the keychain could not be read, and so nothing was stored.
    [[nodiscard]] bool replaceOrAppend(const GoogleTokens& tokens);
    // Drops every entry with the address.
    void remove(const QString& email);
    // The present addresses, in list order.
    [[nodiscard]] QStringList emails();

    // The accounts the keychain has given so far, without waiting for it: until it has given a
    // list, this is empty and one read runs in the background; `onFound` is then called on the
    // thread that made this object, when that read finds accounts.
    [[nodiscard]] QList<GoogleTokens> known();
    [[nodiscard]] QStringList knownEmails();
    std::function<void()> onFound;

private:
    // Nothing when the keychain could not be read; an empty list when it holds no accounts.
    std::optional<QList<GoogleTokens>> loadLocked();
    void saveLocked(const QList<GoogleTokens>& list);
    void readInBackground();

    Keychain& keychain_;
    QMutex lock_;
    // Guards only `cached_` and `reading_`, never across a keychain call, so `known()` never
    // waits behind a read.
    QMutex cacheLock_;
    std::optional<QList<GoogleTokens>> cached_;
    QObject context_;
    // Last, so a read still running ends before the rest goes.
    std::future<void> reading_;
};
