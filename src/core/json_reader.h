#pragma once

#include "base/date.h"
#include "base/optional_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Strict reading of one stored JSON record. A required key must be present with a value of its
// type; an optional key may be absent or null, but a value of another type is an error. Any error
// marks the whole record as failed (`ok()` false) and the caller drops it, and with it whatever
// holds it: nothing is repaired or defaulted. Unknown keys are ignored.
//
// Dates are numbers of seconds since 2001-01-01 UTC; integers are numbers without a fraction.
class JsonReader final {
public:
    explicit JsonReader(const QJsonValue& value);

    [[nodiscard]] bool ok() const { return ok_; }
    // Marks the record as failed, for checks the reader cannot make (a raw value out of range).
    void fail() { ok_ = false; }

    QString string(const QString& key);
    bool boolean(const QString& key);
    double number(const QString& key);
    qint64 integer(const QString& key);
    Date date(const QString& key);
    QJsonArray array(const QString& key);
    QJsonObject object(const QString& key);

    std::optional<QString> optionalString(const QString& key);
    std::optional<bool> optionalBoolean(const QString& key);
    std::optional<double> optionalNumber(const QString& key);
    std::optional<qint64> optionalInteger(const QString& key);
    std::optional<Date> optionalDate(const QString& key);

    // Whole seconds in a number that has no fraction and fits 64 bits.
    static std::optional<qint64> integerValue(const QJsonValue& value);

private:
    // The value under a required key, or none (and failed) when it is missing or null.
    std::optional<QJsonValue> required(const QString& key);
    // The value under an optional key: none when absent or null.
    std::optional<QJsonValue> present(const QString& key) const;
    std::optional<qint64> optionalIntegerOf(const std::optional<QJsonValue>& value);
    template <typename T>
    std::optional<T> checked(const std::optional<QJsonValue>& value, bool (QJsonValue::*is)() const,
                             T (*take)(const QJsonValue&));

    QJsonObject object_;
    bool ok_ = true;
};

// A JSON array of records, read strictly: one failing element fails the whole list.
template <typename T>
std::optional<QList<T>> readJsonList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray elements = value.toArray();
    // Reserved whole: the events cache holds thousands of records, and growing by doubling
    // would leave up to half the list's room unused for as long as it is kept.
    QList<T> records;
    records.reserve(elements.size());
    for (const QJsonValue& element : elements) {
        auto record = T::fromJson(element);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}

template <typename T>
QJsonArray writeJsonList(const QList<T>& records)
{
    QJsonArray array;
    for (const T& record : records)
        array.append(record.toJson());
    return array;
}

// JSON writing of the same forms: absent optionals leave their key out, never null.
namespace JsonWriter {

inline QJsonValue date(Date date) { return date.secondsSinceReference(); }

template <typename T>
void insertOptional(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    if (value)
        object.insert(key, *value);
}

inline void insertOptional(QJsonObject& object, const QString& key, const OptionalText& value)
{
    if (value)
        object.insert(key, *value);
}

inline void insertOptional(QJsonObject& object, const QString& key, const std::optional<Date>& value)
{
    if (value)
        object.insert(key, date(*value));
}

// The compact bytes of `rest` with one more member, `key`, whose value is the encoded `parts`
// joined: an array, or with `asObject` an object whose parts are its encoded members. Files
// that keep their parts' encoded forms from one write to the next are put together this way.
QByteArray withJoined(const QJsonObject& rest, const QString& key, const QList<QByteArray>& parts, bool asObject);

} // namespace JsonWriter
