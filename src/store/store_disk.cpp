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

QByteArray Store::DiskShape::encode(const QList<QByteArray>& eventForms) const
{
    const QJsonObject rest{{QStringLiteral("calendars"), CalInfo::toJson(calendars)},
                           {QStringLiteral("saved"), JsonWriter::date(saved)}};
    const QByteArray tail = QJsonDocument(rest).toJson(QJsonDocument::Compact);
    // One buffer of the final size: the events make up megabytes.
    qsizetype size = tail.size() + 16;
    for (const QByteArray& form : eventForms)
        size += form.size() + 1;
    QByteArray bytes;
    bytes.reserve(size);
    bytes += "{\"events\":[";
    for (qsizetype i = 0; i < eventForms.size(); ++i) {
        if (i > 0)
            bytes += ',';
        bytes += eventForms[i];
    }
    bytes += "],";
    bytes += QByteArrayView(tail).sliced(1);
    return bytes;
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

void Store::saveDisk()
{
    // Most events are as they were at the last save: each keeps its encoded form while it stays
    // equal, since encoding thousands of events anew costs more than the rest of a pass.
    QHash<QString, qsizetype> before;
    before.reserve(savedEvents_.size());
    for (qsizetype i = 0; i < savedEvents_.size(); ++i)
        before.insert(savedEvents_[i].id, i);
    QList<QByteArray> forms;
    forms.reserve(events_.size());
    for (const CalEvent& event : std::as_const(events_)) {
        const qsizetype at = before.value(event.id, -1);
        forms.append(at >= 0 && savedEvents_[at] == event
                         ? savedForms_[at]
                         : QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact));
    }
    PrivateFiles::write(diskPath(), DiskShape{events_, calendars_, clock_()}.encode(forms));
    savedEvents_ = events_;
    savedForms_ = forms;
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
