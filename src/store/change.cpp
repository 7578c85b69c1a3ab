#include "store/change.h"

#include "core/json_reader.h"

#include <cmath>
#include <limits>

QString Change::kindName(Kind kind)
{
    return kind == Kind::moved ? QStringLiteral("moved") : QStringLiteral("cancelled");
}

std::optional<Change::Kind> Change::kindFromName(const QString& name)
{
    if (name == QLatin1String("moved"))
        return Kind::moved;
    if (name == QLatin1String("cancelled"))
        return Kind::cancelled;
    return std::nullopt;
}

QString Change::id() const
{
    const auto seconds = qint64(std::trunc(start.unix()));
    return kindName(kind) + u'-' + eventID + u'-' + QString::number(seconds);
}

bool Change::isOpen(Date now) const
{
    return relevantTime() > now && now - noticed < 172'800;
}

QJsonObject Change::toJson() const
{
    return {{QStringLiteral("kind"), kindName(kind)},
            {QStringLiteral("title"), title},
            {QStringLiteral("calendarID"), calendarID},
            {QStringLiteral("eventID"), eventID},
            {QStringLiteral("start"), JsonWriter::date(start)},
            {QStringLiteral("oldStart"), JsonWriter::date(oldStart)},
            {QStringLiteral("count"), count},
            {QStringLiteral("noticed"), JsonWriter::date(noticed)}};
}

std::optional<Change> Change::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    Change change;
    const auto kind = kindFromName(reader.string(QStringLiteral("kind")));
    change.title = reader.string(QStringLiteral("title"));
    change.calendarID = reader.string(QStringLiteral("calendarID"));
    change.eventID = reader.string(QStringLiteral("eventID"));
    change.start = reader.date(QStringLiteral("start"));
    change.oldStart = reader.date(QStringLiteral("oldStart"));
    const qint64 count = reader.integer(QStringLiteral("count"));
    change.noticed = reader.date(QStringLiteral("noticed"));
    if (!reader.ok() || !kind || count < std::numeric_limits<int>::min()
        || count > std::numeric_limits<int>::max())
        return std::nullopt;
    change.kind = *kind;
    change.count = int(count);
    return change;
}
