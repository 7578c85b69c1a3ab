#include "store/events_cache.h"

#include "base/folders.h"
#include "base/mapped_file.h"
#include "base/private_files.h"
#include "base/side_by_side.h"
#include "core/json_reader.h"
#include "core/json_split.h"

#include <QJsonDocument>
#include <QSet>

#include <atomic>

namespace {

// Makes equal values one shared value. The events read at start stay in memory for as long as
// nothing changes: thousands of them name the same few calendars and people, and the
// occurrences of a series repeat its title, place, notes, links and attendees.
class Repeats final {
public:
    explicit Repeats(qsizetype events) { texts_.reserve(events); }

    void share(CalEvent& event)
    {
        CalEvent::Data& data = event.edit();
        for (QString* text : {&data.title, &data.calendarID, &data.calendarName})
            share(*text);
        for (std::optional<QString>* text : {&data.location, &data.notes, &data.url, &data.account, &data.myResponse,
                                             &data.conferenceURL, &data.dialIn, &data.webLink, &data.iCalUID,
                                             &data.googleEventID})
            share(*text);
        share(data.people);
    }

private:
    void share(QString& text)
    {
        const auto found = texts_.constFind(text);
        if (found == texts_.constEnd())
            texts_.insert(text);
        else
            text = *found;
    }
    void share(std::optional<QString>& text)
    {
        if (text)
            share(*text);
    }
    void share(QList<CalEvent::Person>& people)
    {
        for (CalEvent::Person& person : people) {
            share(person.name);
            share(person.email);
            share(person.response);
        }
        // Equal lists are now made of the same texts.
        const auto found = people_.constFind(people);
        if (found == people_.constEnd())
            people_.insert(people);
        else
            people = *found;
    }

    QSet<QString> texts_;
    QSet<QList<CalEvent::Person>> people_;
};

void shareRepeats(QList<CalEvent>& events)
{
    Repeats repeats(events.size());
    for (CalEvent& event : events)
        repeats.share(event);
}

// Events decoded in one go by one thread: small enough that the threads finish close together.
constexpr qsizetype eventsPerPart = 128;

// Decodes the `count` events encoded in `elements` into `places`; false when one fails. Each
// event is parsed on its own, and repeats within the part are let go at once: the memory that
// took is then taken again by the thread's next events, where let go after the whole part it
// would stay as holes among events kept for hours.
bool decodePart(const QByteArrayView* elements, qsizetype count, CalEvent* places)
{
    Repeats repeats(count);
    for (qsizetype index = 0; index < count; ++index) {
        const QByteArrayView text = elements[index];
        const auto document = PrivateFiles::parseJson(QByteArray::fromRawData(text.data(), text.size()));
        auto event = document && document->isObject() ? CalEvent::fromJson(document->object()) : std::nullopt;
        if (!event)
            return false;
        places[index] = std::move(*event);
        repeats.share(places[index]);
    }
    return true;
}

// The events whose encoded forms are `elements`, decoded in parts side by side, each into its
// own place; none when one fails, as for a whole read.
std::optional<QList<CalEvent>> decodeEvents(const QList<QByteArrayView>& elements)
{
    QList<CalEvent> events(elements.size());
    CalEvent* places = events.data();
    std::atomic<bool> failed = false;
    SideBySide::run(elements.size(), eventsPerPart, [&](qsizetype first, qsizetype end) {
        if (!failed && !decodePart(elements.data() + first, end - first, places + first))
            failed = true;
    });
    if (failed)
        return std::nullopt;
    return events;
}

// The cache in `bytes`. The events, thousands of them, are decoded side by side when the file
// has the shape `encode` writes; any other shape is read whole, and reads or fails as before.
std::optional<EventsCache::Shape> decode(const QByteArray& bytes)
{
    const std::optional<JsonSplit> split = JsonSplit::of(bytes, "events");
    const auto document = PrivateFiles::parseJson(split ? split->rest : bytes);
    // An array is no cache: it reads as an empty object, which fails whole.
    auto shape = document ? EventsCache::Shape::fromJson(document->object()) : std::nullopt;
    if (!shape || !split)
        return shape;
    auto events = decodeEvents(split->elements);
    if (!events)
        return std::nullopt;
    shape->events = std::move(*events);
    return shape;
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
    auto shape = file.bytes() ? decode(*file.bytes()) : std::nullopt;
    if (shape)
        shareRepeats(shape->events);
    return shape;
}

void EventsCache::save(const QList<CalEvent>& events, const QList<CalInfo>& calendars, Date saved)
{
    const QList<QByteArray> forms = forms_.of(events, [](const CalEvent& event) {
        return QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact);
    });
    file_.write(path(), Shape{events, calendars, saved}.encode(forms));
}
