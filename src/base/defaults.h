#pragma once

#include "base/date.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <optional>

// The user's settings: one JSON file that keeps each value's type, so a reader can tell a
// stored number from a stored text. Reads and writes are safe from any thread; every write
// replaces the file whole and atomically, and emits `changed` even when the value is equal.
//
// Typed reads follow one rule: a number and a Boolean convert to each other (for Boolean and
// integer settings); a text, a list or a date never converts to anything else.
class Defaults final : public QObject {
    Q_OBJECT
public:
    explicit Defaults(QString path, QObject* parent = nullptr);
    // $XDG_CONFIG_HOME/Kelvoy/defaults.json, for the life of the process.
    static Defaults& standard();

    [[nodiscard]] const QString& path() const { return path_; }

    [[nodiscard]] bool contains(const QString& key) const;
    // The stored value, or an undefined value when there is none.
    [[nodiscard]] QJsonValue value(const QString& key) const;
    void setValue(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

    [[nodiscard]] std::optional<bool> boolean(const QString& key) const;
    [[nodiscard]] std::optional<qint64> integer(const QString& key) const;
    [[nodiscard]] std::optional<double> number(const QString& key) const;
    [[nodiscard]] std::optional<QString> string(const QString& key) const;
    // A list whose every element is a text.
    [[nodiscard]] std::optional<QStringList> stringList(const QString& key) const;
    [[nodiscard]] std::optional<QJsonObject> dictionary(const QString& key) const;
    [[nodiscard]] std::optional<Date> date(const QString& key) const;
    void setDate(const QString& key, Date date);
    void setStringList(const QString& key, const QStringList& list);

    // Reads the file again, for a change made by another process.
    void reload();

Q_SIGNALS:
    void changed(const QString& key);

private:
    void save(const QJsonObject& values) const;

    QString path_;
    mutable QMutex mutex_;
    QJsonObject values_;
};
