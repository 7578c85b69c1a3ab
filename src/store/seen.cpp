#include "store/seen.h"

#include "core/json_reader.h"

QJsonObject Seen::toJson() const
{
    QJsonObject object{{QStringLiteral("title"), title},
                       {QStringLiteral("calendarID"), calendarID},
                       {QStringLiteral("start"), JsonWriter::date(start)}};
    JsonWriter::insertOptional(object, QStringLiteral("uid"), uid);
    if (source)
        object.insert(QStringLiteral("source"), CalEvent::sourceName(*source));
    JsonWriter::insertOptional(object, QStringLiteral("account"), account);
    JsonWriter::insertOptional(object, QStringLiteral("googleID"), googleID);
    return object;
}

std::optional<Seen> Seen::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    Seen seen;
    seen.title = reader.string(QStringLiteral("title"));
    seen.calendarID = reader.string(QStringLiteral("calendarID"));
    seen.start = reader.date(QStringLiteral("start"));
    seen.uid = reader.optionalString(QStringLiteral("uid"));
    if (const auto source = reader.optionalString(QStringLiteral("source"))) {
        seen.source = CalEvent::sourceFromName(*source);
        if (!seen.source)
            reader.fail();
    }
    seen.account = reader.optionalString(QStringLiteral("account"));
    seen.googleID = reader.optionalString(QStringLiteral("googleID"));
    if (!reader.ok())
        return std::nullopt;
    return seen;
}
