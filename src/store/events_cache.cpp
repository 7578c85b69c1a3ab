#include "store/events_cache.h"

#include "base/folders.h"
#include "base/mapped_file.h"
#include "base/private_files.h"
#include "core/json_reader.h"

#include <QJsonDocument>
#include <QSet>

namespace {

// Makes equal texts one shared text. The events read at start stay in memory for as long as
// nothing changes, and thousands of them name the same few calendars and people.
class Repeats final {
public:
    void share(QString& text)
    {
        const auto found = seen_.constFind(text);
        if (found == seen_.constEnd())
            seen_.insert(text);
        else
            text = *found;
    }
    void share(std::optional<QString>& text)
    {
        if (text)
            share(*text);
    }

private:
    QSet<QString> seen_;
};

void shareRepeats(QList<CalEvent>& events)
{
    Repeats repeats;
    for (CalEvent& event : events) {
        repeats.share(event.account);
        repeats.share(event.calendarID);
        repeats.share(event.calendarName);
        repeats.share(event.myResponse);
        for (CalEvent::Person& person : event.people) {
            repeats.share(person.name);
            repeats.share(person.email);
            repeats.share(person.response);
        }
    }
}

} // namespace

QByteArray EventsCache::Shape::encode(const QList<QByteArray>& eventForms) const
{
    const QJsonObject rest{{QStringLiteral("calendars"), CalInfo::toJson(calendars)},
                           {QStringLiteral("saved"), JsonWriter::date(saved)}};
    return JsonWriter::withJoined(rest, QStringLiteral("events"), eventForms, false);
}

std::optional<EventsCache::Shape> EventsCache::Shape::fromJson(const QJsonValue& value)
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
    return Shape{std::move(*eventList), std::move(*calendarList), saved};
}

QString EventsCache::path()
{
    return Folders::appSupport() + QStringLiteral("/events.json");
}

std::optional<EventsCache::Shape> EventsCache::read()
{
    const MappedFile file(path());
    const auto document = file.bytes() ? PrivateFiles::parseJson(*file.bytes()) : std::nullopt;
    if (!document)
        return std::nullopt;
    // An array is no cache: it reads as an empty object, which fails whole.
    auto shape = Shape::fromJson(document->object());
    if (shape)
        shareRepeats(shape->events);
    return shape;
}

void EventsCache::save(const QList<CalEvent>& events, const QList<CalInfo>& calendars, Date saved)
{
    const QList<QByteArray> forms = forms_.of(events, [](const CalEvent& event) {
        return QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact);
    });
    PrivateFiles::write(path(), Shape{events, calendars, saved}.encode(forms));
}
