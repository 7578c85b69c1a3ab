#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Secret items of one service, each named by a key. Calls are synchronous: they return when
// the store has answered, which may take as long as the desktop's unlock prompt.
class Keychain {
public:
    virtual ~Keychain() = default;

    // The item's data, or nothing when there is none or the store cannot be read.
    [[nodiscard]] virtual std::optional<QByteArray> get(const QString& key) = 0;
    // Stores the data under the key, replacing the item in place; a failed write leaves the old
    // item as it was. True when the store took it.
    virtual bool set(const QByteArray& data, const QString& key) = 0;
};
