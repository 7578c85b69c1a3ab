#pragma once

#include "platform/keychain/keychain.h"

#include <QHash>
#include <QMutex>

// A keychain that lives in memory, for tests and for anything that must not touch the
// user's secrets.
class MemoryKeychain final : public Keychain {
public:
    [[nodiscard]] Item read(const QString& key) override;
    bool set(const QByteArray& data, const QString& key) override;

private:
    QMutex mutex_;
    QHash<QString, QByteArray> items_;
};
