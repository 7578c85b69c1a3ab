#pragma once

#include "platform/keychain/keychain.h"

#include <atomic>
#include <chrono>
#include <functional>

// The desktop's Secret Service (GNOME Keyring, KWallet) through QtKeychain, never with a
// plain-text fallback. Each call hands one job to a worker thread of its own and waits for it,
// so the caller's thread runs no nested event loop that could re-enter its callers. A locked
// keyring can hold a job behind its unlock prompt, and a broken service may never answer, so
// every wait is bounded: a call that outlasts it fails (its late answer is dropped), and the
// first such call is logged.
class SecretServiceKeychain final : public Keychain {
public:
    using Log = std::function<void(const QString&)>;

    // About as long as D-Bus itself waits for a reply.
    static constexpr std::chrono::milliseconds standardWait{25000};

    explicit SecretServiceKeychain(QString service, Log log = {},
                                   std::chrono::milliseconds wait = standardWait);

    [[nodiscard]] Item read(const QString& key) override;
    bool set(const QByteArray& data, const QString& key) override;

private:
    // The job's answer, or `failed` when the wait ran out first.
    template <typename T, typename Start>
    T answer(Start start, T failed, const QString& what);

    QString service_;
    Log log_;
    std::chrono::milliseconds wait_;
    std::atomic_bool loggedTimeOut_ = false;
};
