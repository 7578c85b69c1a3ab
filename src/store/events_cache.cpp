#include "store/events_cache.h"

#include "base/folders.h"
#include "base/mapped_file.h"
#include "base/private_files.h"
#include "base/side_by_side.h"
#include "core/json_reader.h"
#include "core/json_split.h"

#include <QJsonDocument>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <span>

namespace {

// Calls `text` with each of the event's own texts and `people` with its list of attendees.
template <typename Text, typename People>
void visit(CalEvent::Data& data, Text text, People people)
{
    for (QString* field : {&data.title, &data.calendarID, &data.calendarName})
        text(*field);
    for (OptionalText* field : {&data.location, &data.notes, &data.url, &data.account, &data.myResponse,
                                &data.conferenceURL, &data.dialIn, &data.webLink, &data.iCalUID, &data.googleEventID})
        field->edit(text);
    people(data.people);
}

// Makes equal values one shared value. The events read at start stay in memory for as long as
// nothing changes: thousands of them name the same few calendars and people, and the
// occurrences of a series repeat its title, place, notes, links and attendees.
class Repeats final {
public:
    explicit Repeats(qsizetype events) { texts_.reserve(events); }

    void share(CalEvent& event)
    {
        visit(event.edit(), [this](QString& text) { share(text); },
              [this](QList<CalEvent::Person>& people) { share(people); });
    }

    // Shares this part's values with the other parts': each value kept here is looked up in
    // `all` (under `lock`, which the threads share) and added to it when new, and the values of
    // `events`, which share those kept here, then take the ones `all` holds. Only the few values
    // kept here are looked up under the lock; the events' own are found by where their text lies.
    void join(Repeats& all, QMutex& lock, CalEvent* events, qsizetype count) const
    {
        QHash<const void*, QString> texts;
        QHash<const void*, QList<CalEvent::Person>> lists;
        {
            const QMutexLocker locker(&lock);
            for (QString text : texts_) {
                const void* own = text.constData();
                all.share(text);
                if (text.constData() != own)
                    texts.insert(own, text);
            }
            for (QList<CalEvent::Person> people : people_) {
                const void* own = people.constData();
                all.share(people);
                if (people.constData() != own)
                    lists.insert(own, people);
            }
        }
        if (texts.isEmpty() && lists.isEmpty())
            return;
        for (CalEvent& event : std::span(events, size_t(count))) {
            visit(event.edit(), [&texts](QString& text) { text = texts.value(text.constData(), text); },
                  [&lists](QList<CalEvent::Person>& people) { people = lists.value(people.constData(), people); });
        }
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
    void share(QList<CalEvent::Person>& people)
    {
        for (CalEvent::Person& person : people) {
            for (OptionalText* text : {&person.name, &person.email, &person.response})
                text->edit([this](QString& own) { share(own); });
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

// Events decoded in one go by one thread: small enough that the threads finish close together.
constexpr qsizetype eventsPerPart = 128;

// Decodes the `count` events encoded in `elements` into `places`; false when one fails. Each
// event is parsed on its own, and repeats within the part are let go at once: the memory that
// took is then taken again by the thread's next events, where let go after the whole part it
// would stay as holes among events kept for hours. Values other parts have too go last, as the
// part joins `all`.
bool decodePart(const QByteArrayView* elements, qsizetype count, CalEvent* places, Repeats& all, QMutex& lock)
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
    repeats.join(all, lock, places, count);
    return true;
}

// The events whose encoded forms are `elements`, decoded in parts side by side, each into its
// own place; none when one fails, as for a whole read.
std::optional<QList<CalEvent>> decodeEvents(const QList<QByteArrayView>& elements)
{
    QList<CalEvent> events(elements.size());
    CalEvent* places = events.data();
    std::atomic<bool> failed = false;
    Repeats all(elements.size());
    QMutex lock;
    SideBySide::run(elements.size(), eventsPerPart, [&](qsizetype first, qsizetype end) {
        if (!failed && !decodePart(elements.data() + first, end - first, places + first, all, lock))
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
    return file.bytes() ? decode(*file.bytes()) : std::nullopt;
}

void EventsCache::save(const QList<CalEvent>& events, const QList<CalInfo>& calendars, Date saved)
{
    const QList<QByteArray> forms = forms_.of(events, [](const CalEvent& event) {
        return QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact);
    });
    file_.write(path(), Shape{events, calendars, saved}.encode(forms));
}
