/*
 * Builds events as values over shared data, and turns them and their people into JSON and hashes.
 * Reading is strict: the reader is asked once, after the last field, whether all went well, and a
 * failure gives no event instead of a half-filled one. Writing, reading and hashing each name the
 * fields by hand, so a new field has to be added to each of them.
 */
#include "core/cal_event.h"

#include "core/json_reader.h"

#include <QHashFunctions>

namespace {

// Upper-cases the first letter of each blank-separated word and lower-cases the rest.
QString capitalised(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        // Only a blank starts a new word: "ANN LEE" becomes "Ann Lee", but "ann.lee" becomes
        // "Ann.lee".
        if (c == QLatin1Char(' ')) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            c = c.toUpper();
        wordStart = false;
    }
    return result;
}

template <typename T>
size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    // Whether there is a value is mixed in first, so an unset flag and a false one go into the
    // hash differently.
    seed = qHash(value.has_value(), seed);
    return value ? qHash(*value, seed) : seed;
}

} // namespace

CalEvent::CalEvent()
{
    // Default-made events all point to this one empty block, so after the first they allocate
    // nothing. It is shared data and must not be changed in place.
    static const QSharedDataPointer<Data> empty(new Data);
    d_ = empty;
}

CalEvent::CalEvent(Data data) : d_(new Data(std::move(data))) {}

// The name is preferred to the email, and "Someone" stands in when neither is set. Text with an
// "@" is treated as an address even if it came from the name, and gives the part before the sign
// with a capital. Other text gives its first word, so "Ann Lee" becomes "Ann".
QString CalEvent::Person::first() const
{
    const QString text = name ? *name : email ? *email : QStringLiteral("Someone");
    if (text.contains(QLatin1Char('@'))) {
        const QStringList parts = text.split(QLatin1Char('@'), Qt::SkipEmptyParts);
        // Text made only of "@" signs splits into nothing, and first() on an empty list is not
        // allowed; the result is then an empty string.
        return capitalised(parts.isEmpty() ? QString() : parts.first());
    }
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A text of blanks has no words and is returned as it is.
    return words.isEmpty() ? text : words.first();
}

QJsonObject CalEvent::Person::toJson() const
{
    QJsonObject object{{QStringLiteral("isSelf"), isSelf}};
    JsonWriter::insertOptional(object, QStringLiteral("name"), name);
    JsonWriter::insertOptional(object, QStringLiteral("email"), email);
    JsonWriter::insertOptional(object, QStringLiteral("response"), response);
    return object;
}

// The keys must match those of toJson, or a written person does not come back whole.
std::optional<CalEvent::Person> CalEvent::Person::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    Person person;
    person.name = reader.optionalString(QStringLiteral("name"));
    person.email = reader.optionalString(QStringLiteral("email"));
    person.isSelf = reader.boolean(QStringLiteral("isSelf"));
    person.response = reader.optionalString(QStringLiteral("response"));
    if (!reader.ok())
        return std::nullopt;
    return person;
}

// Builds a new list at each call, in the order of the people, leaving out the user's own entry.
QList<CalEvent::Person> CalEvent::others() const
{
    QList<Person> result;
    for (const Person& person : d_->people) {
        if (!person.isSelf)
            result.append(person);
    }
    return result;
}

// The system source is stored under the name "apple". sourceFromName must stay the exact inverse,
// since fromJson refuses an event whose source name it does not know.
QString CalEvent::sourceName(Source source)
{
    return source == Source::google ? QStringLiteral("google") : QStringLiteral("apple");
}

std::optional<CalEvent::Source> CalEvent::sourceFromName(const QString& name)
{
    if (name == QLatin1String("google"))
        return Source::google;
    if (name == QLatin1String("apple"))
        return Source::system;
    return std::nullopt;
}

QJsonObject CalEvent::toJson() const
{
    // These fields are written for every event, and the optional ones are handed to insertOptional
    // below. The keys have to stay the same as in fromJson, or stored events lose the value or can
    // no longer be read.
    QJsonObject object{
        {QStringLiteral("id"), d_->id},
        {QStringLiteral("title"), d_->title},
        {QStringLiteral("start"), JsonWriter::date(d_->start)},
        {QStringLiteral("end"), JsonWriter::date(d_->end)},
        {QStringLiteral("isAllDay"), d_->isAllDay},
        {QStringLiteral("source"), sourceName(d_->source)},
        {QStringLiteral("calendarID"), d_->calendarID},
        {QStringLiteral("calendarName"), d_->calendarName},
        {QStringLiteral("people"), writeJsonList(d_->people)},
        {QStringLiteral("organizerSelf"), d_->organizerSelf},
        {QStringLiteral("isReminder"), d_->isReminder},
    };
    JsonWriter::insertOptional(object, QStringLiteral("location"), d_->location);
    JsonWriter::insertOptional(object, QStringLiteral("notes"), d_->notes);
    JsonWriter::insertOptional(object, QStringLiteral("url"), d_->url);
    JsonWriter::insertOptional(object, QStringLiteral("account"), d_->account);
    JsonWriter::insertOptional(object, QStringLiteral("myResponse"), d_->myResponse);
    JsonWriter::insertOptional(object, QStringLiteral("conferenceURL"), d_->conferenceURL);
    JsonWriter::insertOptional(object, QStringLiteral("dialIn"), d_->dialIn);
    JsonWriter::insertOptional(object, QStringLiteral("webLink"), d_->webLink);
    JsonWriter::insertOptional(object, QStringLiteral("iCalUID"), d_->iCalUID);
    JsonWriter::insertOptional(object, QStringLiteral("googleEventID"), d_->googleEventID);
    JsonWriter::insertOptional(object, QStringLiteral("repeats"), d_->repeats);
    return object;
}

std::optional<CalEvent> CalEvent::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    Data event;
    event.id = reader.string(QStringLiteral("id"));
    event.title = reader.string(QStringLiteral("title"));
    event.start = reader.date(QStringLiteral("start"));
    event.end = reader.date(QStringLiteral("end"));
    event.isAllDay = reader.boolean(QStringLiteral("isAllDay"));
    event.location = reader.optionalString(QStringLiteral("location"));
    event.notes = reader.optionalString(QStringLiteral("notes"));
    event.url = reader.optionalString(QStringLiteral("url"));
    const auto source = sourceFromName(reader.string(QStringLiteral("source")));
    // An unknown source fails the whole event through the reader. The system value below merely
    // fills the field until the check at the end.
    if (!source)
        reader.fail();
    event.source = source.value_or(Source::system);
    event.account = reader.optionalString(QStringLiteral("account"));
    event.calendarID = reader.string(QStringLiteral("calendarID"));
    event.calendarName = reader.string(QStringLiteral("calendarName"));
    const auto people = readJsonList<Person>(reader.array(QStringLiteral("people")));
    // An unreadable list of people refuses the event at once, since there is no list to store.
    if (!people)
        return std::nullopt;
    event.people = *people;
    event.organizerSelf = reader.boolean(QStringLiteral("organizerSelf"));
    event.myResponse = reader.optionalString(QStringLiteral("myResponse"));
    event.conferenceURL = reader.optionalString(QStringLiteral("conferenceURL"));
    event.dialIn = reader.optionalString(QStringLiteral("dialIn"));
    event.webLink = reader.optionalString(QStringLiteral("webLink"));
    event.iCalUID = reader.optionalString(QStringLiteral("iCalUID"));
    event.googleEventID = reader.optionalString(QStringLiteral("googleEventID"));
    event.isReminder = reader.boolean(QStringLiteral("isReminder"));
    event.repeats = reader.optionalBoolean(QStringLiteral("repeats"));
    if (!reader.ok())
        return std::nullopt;
    return CalEvent(std::move(event));
}

QJsonArray CalEvent::toJson(const QList<CalEvent>& events)
{
    return writeJsonList(events);
}

std::optional<QList<CalEvent>> CalEvent::listFromJson(const QJsonValue& value)
{
    return readJsonList<CalEvent>(value);
}

// Each result is the seed of the next step, so the place of a value counts as well as the value.
size_t qHash(const CalEvent::Person& person, size_t seed) noexcept
{
    seed = qHash(person.name, seed);
    seed = qHash(person.email, seed);
    seed = qHash(person.isSelf, seed);
    return qHash(person.response, seed);
}

// Follows the usual rule of hashes: events that compare equal must hash the same, so a field that
// equality ignores does not belong here.
size_t qHash(const CalEvent& event, size_t seed) noexcept
{
    seed = qHashMulti(seed, event->id, event->title, event->start, event->end, event->isAllDay);
    seed = qHash(event->location, seed);
    seed = qHash(event->notes, seed);
    seed = qHash(event->url, seed);
    // Hashes the stored name of the source, not the number of the enum value.
    seed = qHash(CalEvent::sourceName(event->source), seed);
    seed = qHash(event->account, seed);
    seed = qHashMulti(seed, event->calendarID, event->calendarName);
    // People are mixed in one after another, so their order affects the hash.
    for (const CalEvent::Person& person : event->people)
        seed = qHash(person, seed);
    seed = qHash(event->organizerSelf, seed);
    seed = qHash(event->myResponse, seed);
    seed = qHash(event->conferenceURL, seed);
    seed = qHash(event->dialIn, seed);
    seed = qHash(event->webLink, seed);
    seed = qHash(event->iCalUID, seed);
    seed = qHash(event->googleEventID, seed);
    seed = qHash(event->isReminder, seed);
    return hashOptional(event->repeats, seed);
}
