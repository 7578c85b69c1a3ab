// The store's two files: the events cache, read at start so the last known events show at once,
// and the change file, which carries the change watch across restarts. Both are written whole,
// atomically and privately; a file that cannot be read or decoded counts as none.
#include "store/store.h"

#include "base/folders.h"
#include "base/private_files.h"
#include "core/json_reader.h"

#include <QJsonDocument>

namespace {

std::optional<QJsonValue> readJson(const QString& path)
{
    const auto document = PrivateFiles::readJson(path);
    if (!document)
        return std::nullopt;
    return document->isObject() ? QJsonValue(document->object()) : QJsonValue(document->array());
}

void writeJson(const QString& path, const QJsonObject& object)
{
    PrivateFiles::write(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

QJsonObject Store::DiskShape::toJson() const
{
    return {{QStringLiteral("events"), CalEvent::toJson(events)},
            {QStringLiteral("calendars"), CalInfo::toJson(calendars)},
            {QStringLiteral("saved"), JsonWriter::date(saved)}};
}

std::optional<Store::DiskShape> Store::DiskShape::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    const QJsonArray events = reader.array(QStringLiteral("events"));
    const QJsonArray calendars = reader.array(QStringLiteral("calendars"));
    const Date saved = reader.date(QStringLiteral("saved"));
    if (!reader.ok())
        return std::nullopt;
    auto eventList = CalEvent::listFromJson(events);
    auto calendarList = CalInfo::listFromJson(calendars);
    if (!eventList || !calendarList)
        return std::nullopt;
    return DiskShape{std::move(*eventList), std::move(*calendarList), saved};
}

QJsonObject Store::Watch::toJson() const
{
    QJsonObject index;
    for (auto it = seen.begin(); it != seen.end(); ++it)
        index.insert(it.key(), it.value().toJson());
    QJsonObject object{{QStringLiteral("seen"), index}, {QStringLiteral("changes"), writeJsonList(changes)}};
    if (end)
        object.insert(QStringLiteral("end"), JsonWriter::date(*end));
    return object;
}

std::optional<Store::Watch> Store::Watch::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    const QJsonObject index = reader.object(QStringLiteral("seen"));
    const QJsonArray changes = reader.array(QStringLiteral("changes"));
    Watch watch;
    watch.end = reader.optionalDate(QStringLiteral("end"));
    if (!reader.ok())
        return std::nullopt;
    for (auto it = index.begin(); it != index.end(); ++it) {
        auto seen = Seen::fromJson(it.value());
        if (!seen)
            return std::nullopt;
        watch.seen.insert(it.key(), std::move(*seen));
    }
    auto changeList = readJsonList<Change>(changes);
    if (!changeList)
        return std::nullopt;
    watch.changes = std::move(*changeList);
    return watch;
}

QString Store::diskPath()
{
    return Folders::appSupport() + QStringLiteral("/events.json");
}

QString Store::watchPath()
{
    return Folders::appSupport() + QStringLiteral("/changes.json");
}

void Store::readDisk()
{
    const auto json = readJson(diskPath());
    const auto disk = json ? DiskShape::fromJson(*json) : std::nullopt;
    if (!disk)
        return;
    setEvents(disk->events);
    setCalendars(disk->calendars);
    handOutPens();
}

void Store::saveDisk() const
{
    writeJson(diskPath(), DiskShape{events_, calendars_, clock_()}.toJson());
}

void Store::loadWatch()
{
    const auto json = readJson(watchPath());
    const auto watch = json ? Watch::fromJson(*json) : std::nullopt;
    if (!watch)
        return;
    seen_ = watch->seen;
    seenEnd_ = watch->end.value_or(Date::distantFuture());
    const Date now = clock_();
    QList<Change> open;
    for (const Change& change : watch->changes) {
        if (change.isOpen(now))
            open.append(change);
    }
    setChanges(open);
}

void Store::saveWatch() const
{
    writeJson(watchPath(), Watch{seen_, changes_, seenEnd_}.toJson());
}
