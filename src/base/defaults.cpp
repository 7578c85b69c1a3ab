#include "base/defaults.h"

#include "base/folders.h"
#include "base/log.h"
#include "base/private_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

#include <utility>

namespace {

// Dates are stored as {"date": seconds since 2001} so they never read as a plain number.
const QString dateKey = QStringLiteral("date");

bool isDate(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    return value.isObject() && object.size() == 1 && object.value(dateKey).isDouble();
}

// Far above any settings Kelvoy writes (a few kilobytes): a larger file is someone else's, and
// reading and parsing it would hold up the start.
constexpr qint64 largest = 1024 * 1024;

// What the settings file holds. A missing or empty file holds nothing to keep; any other that
// is not a JSON object (a trailing comma, an array, garbage, no permission) cannot be read, nor
// can one too large to be Kelvoy's, which is not read at all.
struct Contents {
    bool exists = false;
    bool tooLarge = false;
    std::optional<QByteArray> bytes;
    std::optional<QJsonObject> values;

    [[nodiscard]] bool blank() const { return !exists || (bytes && bytes->trimmed().isEmpty()); }
    [[nodiscard]] bool unreadable() const { return !blank() && !values; }
};

Contents contentsOf(const QString& path)
{
    Contents contents;
    const QFileInfo file(path);
    contents.exists = file.exists();
    contents.tooLarge = file.size() > largest;
    if (contents.tooLarge)
        return contents;
    contents.bytes = PrivateFiles::read(path);
    if (contents.bytes) {
        const QJsonDocument document = QJsonDocument::fromJson(*contents.bytes);
        if (document.isObject())
            contents.values = document.object();
    }
    return contents;
}

QStringList changedKeys(const QJsonObject& before, const QJsonObject& after)
{
    QStringList keys;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (after.value(it.key()) != it.value())
            keys.append(it.key());
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            keys.append(it.key());
    }
    return keys;
}

} // namespace

Defaults::Defaults(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)),
      file_(QStringLiteral("settings"), QStringLiteral("keeping the changes until Kelvoy quits")), watch_(path_)
{
    const Contents found = contentsOf(path_);
    if (found.unreadable()) {
        moveAside(found.tooLarge);
    } else {
        values_ = found.values.value_or(QJsonObject());
        seen_ = found.bytes;
    }
    connect(&watch_, &FileWatch::changed, this, &Defaults::reload);
}

Defaults& Defaults::standard()
{
    static Defaults* defaults = new Defaults(Folders::config() + QStringLiteral("/defaults.json"));
    return *defaults;
}

void Defaults::reload()
{
    QStringList keys;
    {
        QMutexLocker lock(&mutex_);
        const Contents found = contentsOf(path_);
        if (found.bytes == seen_)
            return;
        seen_ = found.bytes;
        if (!found.values) {
            if (!std::exchange(toldUnreadable_, true))
                Log::write(QStringLiteral("settings: %1 can't be read; keeping the last good settings").arg(path_));
            return;
        }
        toldUnreadable_ = false;
        keys = changedKeys(values_, *found.values);
        values_ = *found.values;
    }
    for (const QString& key : keys)
        Q_EMIT changed(key);
}

bool Defaults::contains(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return volatile_.contains(key) || values_.contains(key);
}

QJsonValue Defaults::value(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    if (volatile_.contains(key))
        return volatile_.value(key);
    return values_.value(key);
}

void Defaults::setVolatileDomain(const QJsonObject& values)
{
    QStringList keys;
    {
        QMutexLocker lock(&mutex_);
        keys = volatile_.keys();
        for (const QString& key : values.keys()) {
            if (!keys.contains(key))
                keys.append(key);
        }
        volatile_ = values;
    }
    for (const QString& key : keys)
        Q_EMIT changed(key);
}

void Defaults::removeVolatileDomain()
{
    setVolatileDomain({});
}

void Defaults::setValue(const QString& key, const QJsonValue& value)
{
    QStringList edited;
    {
        QMutexLocker lock(&mutex_);
        const auto found = takeInDisk();
        if (value.isUndefined())
            values_.remove(key);
        else
            values_.insert(key, value);
        if (found)
            save();
        edited = found.value_or(QStringList());
    }
    edited.removeAll(key);
    for (const QString& other : edited)
        Q_EMIT changed(other);
    Q_EMIT changed(key);
}

void Defaults::remove(const QString& key)
{
    setValue(key, QJsonValue(QJsonValue::Undefined));
}

// Before a write: an edit not read yet is taken in, so the write keeps it, and a file that
// can't be read is moved aside rather than overwritten. The keys the edit changed, or none when
// the file must not be written.
std::optional<QStringList> Defaults::takeInDisk()
{
    const Contents found = contentsOf(path_);
    if (found.unreadable())
        return moveAside(found.tooLarge) ? std::optional(QStringList()) : std::nullopt;
    if (!found.values || found.bytes == seen_)
        return QStringList();
    toldUnreadable_ = false;
    const QStringList keys = changedKeys(values_, *found.values);
    values_ = *found.values;
    return keys;
}

void Defaults::save()
{
    // A failed write keeps the value in memory for this run; the next write tries again.
    const QByteArray bytes = QJsonDocument(values_).toJson(QJsonDocument::Indented);
    if (file_.write(path_, bytes))
        seen_ = bytes;
}

bool Defaults::moveAside(bool tooLarge) const
{
    const QString stamp = path_ + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside = stamp;
    for (int count = 2; QFileInfo::exists(aside); ++count)
        aside = stamp + u'-' + QString::number(count);
    const bool moved = QFile::rename(path_, aside);
    const QString why = tooLarge ? QStringLiteral("is too large to be Kelvoy's settings")
                                 : QStringLiteral("can't be read");
    const QString text = moved ? QStringLiteral("settings: %1 %2; moved it to %3")
                               : QStringLiteral("settings: %1 %2 and can't be moved to %3");
    Log::write(text.arg(path_, why, aside));
    return moved;
}

std::optional<bool> Defaults::boolean(const QString& key) const
{
    const QJsonValue stored = value(key);
    if (stored.isBool())
        return stored.toBool();
    if (stored.isDouble())
        return stored.toDouble() != 0;
    return std::nullopt;
}

std::optional<qint64> Defaults::integer(const QString& key) const
{
    const QJsonValue stored = value(key);
    if (stored.isBool())
        return stored.toBool() ? 1 : 0;
    if (stored.isDouble())
        return qint64(stored.toDouble()); // a fraction is cut, as the platform's reader does
    return std::nullopt;
}

std::optional<double> Defaults::number(const QString& key) const
{
    const QJsonValue stored = value(key);
    if (stored.isBool())
        return stored.toBool() ? 1.0 : 0.0;
    if (stored.isDouble())
        return stored.toDouble();
    return std::nullopt;
}

std::optional<QString> Defaults::string(const QString& key) const
{
    const QJsonValue stored = value(key);
    if (!stored.isString())
        return std::nullopt;
    return stored.toString();
}

std::optional<QStringList> Defaults::stringList(const QString& key) const
{
    const QJsonValue stored = value(key);
    if (!stored.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& element : stored.toArray()) {
        if (!element.isString())
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

std::optional<QJsonObject> Defaults::dictionary(const QString& key) const
{
    const QJsonValue stored = value(key);
    if (!stored.isObject() || isDate(stored))
        return std::nullopt;
    return stored.toObject();
}

std::optional<Date> Defaults::date(const QString& key) const
{
    const QJsonValue stored = value(key);
    if (!isDate(stored))
        return std::nullopt;
    return Date(stored.toObject().value(dateKey).toDouble());
}

void Defaults::setDate(const QString& key, Date date)
{
    setValue(key, QJsonObject{{dateKey, date.secondsSinceReference()}});
}

void Defaults::setStringList(const QString& key, const QStringList& list)
{
    setValue(key, QJsonArray::fromStringList(list));
}
