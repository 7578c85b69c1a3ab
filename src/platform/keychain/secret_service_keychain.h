#pragma once

#include "platform/keychain/keychain.h"

// The desktop's Secret Service (GNOME Keyring, KWallet) through QtKeychain, never with a
// plain-text fallback. Each call hands one job to a worker thread of its own and waits for it,
// so the caller's thread runs no nested event loop that could re-enter its callers.
class SecretServiceKeychain final : public Keychain {
public:
    explicit SecretServiceKeychain(QString service);

    [[nodiscard]] std::optional<QByteArray> get(const QString& key) override;
    bool set(const QByteArray& data, const QString& key) override;

private:
    QString service_;
};
