/*
 * Stores calendars as JSON, reads them back, hashes them and tells noise calendars by name. The
 * list forms leave the work on each element to shared helpers.
 */
#include "core/cal_info.h"

#include "core/json_reader.h"

#include <QHashFunctions>

QJsonObject CalInfo::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("account"), account},
        {QStringLiteral("source"), CalEvent::sourceName(source)},
        {QStringLiteral("shape"), shape.rawValue()},
    };
}

std::optional<CalInfo> CalInfo::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    CalInfo calendar;
    calendar.id = reader.string(QStringLiteral("id"));
    calendar.name = reader.string(QStringLiteral("name"));
    calendar.account = reader.string(QStringLiteral("account"));
    const auto source = CalEvent::sourceFromName(reader.string(QStringLiteral("source")));
    const auto shape = CalendarShape::fromRaw(reader.integer(QStringLiteral("shape")));
    // One test after all the reads covers every key, so a new read belongs above it. It also
    // guards the two optionals dereferenced below.
    if (!source || !shape || !reader.ok())
        return std::nullopt;
    calendar.source = *source;
    calendar.shape = *shape;
    return calendar;
}

QJsonArray CalInfo::toJson(const QList<CalInfo>& calendars)
{
    return writeJsonList(calendars);
}

std::optional<QList<CalInfo>> CalInfo::listFromJson(const QJsonValue& value)
{
    return readJsonList<CalInfo>(value);
}

// Covers the same five fields that equality compares, so equal calendars hash alike.
size_t qHash(const CalInfo& calendar, size_t seed) noexcept
{
    return qHashMulti(seed, calendar.id, calendar.name, calendar.account,
                      CalEvent::sourceName(calendar.source), calendar.shape.rawValue());
}

bool CalInfo::isNoise() const
{
    // Lower-casing first makes the tests ignore case: "Public Holidays" is noise, while "Notes
    // transferred from work" is not, since that phrase must come first.
    const QString lower = name.toLower();
    return lower.contains(QLatin1String("holiday")) || lower.contains(QLatin1String("birthday"))
        || lower.startsWith(QLatin1String("transferred from"));
}
