#include "base/defaults.h"

#include "base/folders.h"
#include "base/private_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

namespace {

// Dates are stored as {"date": seconds since 2001} so they never read as a plain number.
const QString dateKey = QStringLiteral("date");

bool isDate(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    return value.isObject() && object.size() == 1 && object.value(dateKey).isDouble();
}

} // namespace

Defaults::Defaults(QString path, QObject* parent) : QObject(parent), path_(std::move(path))
{
    reload();
}

Defaults& Defaults::standard()
{
    static Defaults* defaults = new Defaults(Folders::config() + QStringLiteral("/defaults.json"));
    return *defaults;
}

void Defaults::reload()
{
    // A missing, unreadable or half-written file reads as no settings at all.
    const auto bytes = PrivateFiles::read(path_);
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
    QMutexLocker lock(&mutex_);
    values_ = document.isObject() ? document.object() : QJsonObject();
}

bool Defaults::contains(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return values_.contains(key);
}

QJsonValue Defaults::value(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return values_.value(key);
}

void Defaults::setValue(const QString& key, const QJsonValue& value)
{
    {
        QMutexLocker lock(&mutex_);
        if (value.isUndefined())
            values_.remove(key);
        else
            values_.insert(key, value);
        save(values_);
    }
    Q_EMIT changed(key);
}

void Defaults::remove(const QString& key)
{
    setValue(key, QJsonValue(QJsonValue::Undefined));
}

void Defaults::save(const QJsonObject& values) const
{
    // A failed write keeps the value in memory for this run; the next write tries again.
    PrivateFiles::write(path_, QJsonDocument(values).toJson(QJsonDocument::Indented));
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
