#pragma once

#include "base/date.h"
#include "base/file_watch.h"
#include "base/saved_file.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// The user's settings: one JSON file that keeps each value's type, so a reader can tell a
// stored number from a stored text. Reads and writes are safe from any thread; every write
// replaces the file whole and atomically, and emits `changed` even when the value is equal.
//
// The values are held in memory. Another program (an editor, a script) may change the file: the
// change is read once it settles, and each key whose value differs is told through `changed`, as
// a write here would; Kelvoy's own writes are not told twice. A file that is not a JSON object is
// never overwritten: at start, or when a write finds it on disk, it is moved aside as
// "defaults.json.unreadable-<date>" (logged once) and the settings go on from the defaults or the
// values held; so is one too large to be Kelvoy's, without being read. One that turns unreadable
// while Kelvoy runs is left alone, since an editor may be half-way through saving: the last good
// values stay, and it is logged once. A write goes through a link to its target, as an editor's
// does; one that fails (a full disk, a read-only file) is logged once and what the user changed
// stays in memory until Kelvoy quits.
//
// Typed reads follow one rule: a number and a Boolean convert to each other (for Boolean and
// integer settings); a text, a list or a date never converts to anything else.
//
// A volatile domain can lie over the stored values for a while: its keys are read before the
// file's, it is never written, and it stays when the file is read again. The developer checks
// place their settings there for one run, so the user's own are neither read nor changed.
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

    // Places values over the stored ones, replacing any placed before; each key placed before
    // or now is told through `changed`.
    void setVolatileDomain(const QJsonObject& values);
    void removeVolatileDomain();

    // Reads the file again, for a change made by another program; the watch calls it.
    void reload();

Q_SIGNALS:
    void changed(const QString& key);

private:
    [[nodiscard]] std::optional<QStringList> takeInDisk();
    void save();
    // Moves the file aside as unreadable, or as too large to be read at all.
    bool moveAside(bool tooLarge) const;

    QString path_;
    mutable QMutex mutex_;
    QJsonObject values_;
    QJsonObject volatile_;
    // The file as last read or written here (none: no file), so a change can be told from a
    // write of Kelvoy's own.
    std::optional<QByteArray> seen_;
    bool toldUnreadable_ = false;
    SavedFile file_;
    FileWatch watch_;
};
