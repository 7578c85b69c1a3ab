/*
 * Reads typed values out of one JSON object and, apart from that, builds JSON text around parts
 * that are already encoded. The getters look a key up through `required` or `present`, then pass
 * the result to `checked` or `optionalIntegerOf` for the type test. An error clears the shared
 * `ok_` and no getter sets it again, so a caller can read all its fields and test `ok()` once
 * afterwards. Until then a zero or empty result may stand for a failed read.
 */
#include "core/json_reader.h"

#include <QJsonDocument>

#include <cmath>

namespace {

QString takeString(const QJsonValue& value) { return value.toString(); }
bool takeBool(const QJsonValue& value) { return value.toBool(); }
double takeDouble(const QJsonValue& value) { return value.toDouble(); }
QJsonArray takeArray(const QJsonValue& value) { return value.toArray(); }
QJsonObject takeObject(const QJsonValue& value) { return value.toObject(); }

} // namespace

// A value that is not an object starts the reader as failed, so a record whose keys are all
// optional still cannot pass.
JsonReader::JsonReader(const QJsonValue& value)
    : object_(value.toObject()), ok_(value.isObject())
{
}

std::optional<QJsonValue> JsonReader::present(const QString& key) const
{
    const QJsonValue value = object_.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

std::optional<QJsonValue> JsonReader::required(const QString& key)
{
    auto value = present(key);
    if (!value)
        ok_ = false;
    return value;
}

template <typename T>
std::optional<T> JsonReader::checked(const std::optional<QJsonValue>& value,
                                     bool (QJsonValue::*is)() const, T (*take)(const QJsonValue&))
{
    // No value is not an error here: for a required key `required` has already cleared `ok_`, and
    // an optional key may be absent.
    if (!value)
        return std::nullopt;
    if (!((*value).*is)()) {
        ok_ = false;
        return std::nullopt;
    }
    return take(*value);
}

// 3.0 gives 3, while 1.5 and 1e19 give none. The range test is on the magnitude, so -2^63 is
// refused as well.
std::optional<qint64> JsonReader::integerValue(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 is the first double past the range of qint64.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9.2233720368547758e18)
        return std::nullopt;
    return qint64(number);
}

QString JsonReader::string(const QString& key)
{
    return checked(required(key), &QJsonValue::isString, takeString).value_or(QString());
}

bool JsonReader::boolean(const QString& key)
{
    return checked(required(key), &QJsonValue::isBool, takeBool).value_or(false);
}

double JsonReader::number(const QString& key)
{
    return checked(required(key), &QJsonValue::isDouble, takeDouble).value_or(0.0);
}

qint64 JsonReader::integer(const QString& key)
{
    return optionalIntegerOf(required(key)).value_or(0);
}

Date JsonReader::date(const QString& key)
{
    return Date(number(key));
}

QJsonArray JsonReader::array(const QString& key)
{
    return checked(required(key), &QJsonValue::isArray, takeArray).value_or(QJsonArray());
}

QJsonObject JsonReader::object(const QString& key)
{
    return checked(required(key), &QJsonValue::isObject, takeObject).value_or(QJsonObject());
}

std::optional<QString> JsonReader::optionalString(const QString& key)
{
    return checked(present(key), &QJsonValue::isString, takeString);
}

std::optional<bool> JsonReader::optionalBoolean(const QString& key)
{
    return checked(present(key), &QJsonValue::isBool, takeBool);
}

std::optional<double> JsonReader::optionalNumber(const QString& key)
{
    return checked(present(key), &QJsonValue::isDouble, takeDouble);
}

std::optional<qint64> JsonReader::optionalInteger(const QString& key)
{
    return optionalIntegerOf(present(key));
}

std::optional<Date> JsonReader::optionalDate(const QString& key)
{
    const auto seconds = optionalNumber(key);
    if (!seconds)
        return std::nullopt;
    return Date(*seconds);
}

std::optional<qint64> JsonReader::optionalIntegerOf(const std::optional<QJsonValue>& value)
{
    if (!value)
        return std::nullopt;
    const auto integer = integerValue(*value);
    if (!integer)
        ok_ = false;
    return integer;
}

namespace JsonWriter {

// `rest` {"v":1} with key "a" and parts 1 and 2 gives {"v":1,"a":[1,2]}. Parts are copied
// unchecked, so each must be valid JSON, and `rest` must not hold `key` already or it would appear
// twice.
QByteArray withJoined(const QJsonObject& rest, const QString& key, const QList<QByteArray>& parts, bool asObject)
{
    const QByteArray head = QJsonDocument(rest).toJson(QJsonDocument::Compact);
    // Encoding the key inside an array leaves its quoting and escaping to Qt; the two brackets are
    // cut off again below.
    const QByteArray name = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
    qsizetype size = head.size() + name.size() + 4;
    for (const QByteArray& part : parts)
        size += part.size() + 1;
    // One buffer of the final size: the parts make up megabytes.
    QByteArray bytes;
    bytes.reserve(size);
    // Dropping the closing brace reopens the object; the last append closes it.
    bytes += QByteArrayView(head).chopped(1);
    if (!rest.isEmpty())
        bytes += ',';
    bytes += QByteArrayView(name).sliced(1, name.size() - 2);
    bytes += asObject ? ":{" : ":[";
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            bytes += ',';
        bytes += parts[i];
    }
    bytes += asObject ? "}}" : "]}";
    return bytes;
}

} // namespace JsonWriter
