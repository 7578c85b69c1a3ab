#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Secret items of one service, each named by a key. Calls are synchronous: they return when
// the store has answered, which may take as long as the desktop's unlock prompt.
class Keychain {
public:
    virtual ~Keychain() = default;

    // What one read found. A store that could not be read (locked, broken, out of time) is not
    // the same as one without the item: a read-modify-write must not replace what it never saw.
    struct Item {
        enum class State { found, missing, unreadable };
        State state = State::unreadable;
        QByteArray data;
    };

    [[nodiscard]] virtual Item read(const QString& key) = 0;
    // The item's data, or nothing when there is none or the store cannot be read.
    [[nodiscard]] std::optional<QByteArray> get(const QString& key)
    {
        Item item = read(key);
        if (item.state != Item::State::found)
            return std::nullopt;
        return std::move(item.data);
    }
    // Stores the data under the key, replacing the item in place; a failed write leaves the old
    // item as it was. True when the store took it.
    virtual bool set(const QByteArray& data, const QString& key) = 0;
};
