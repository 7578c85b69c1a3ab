/*
 * Turns what the change watch remembers of one event into JSON and back, and tells whether two
 * such memories match. It all works through one `CalEvent` plus a flag saying whether its source
 * is known. `fromJson` reads the keys `toJson` writes and then, given the event as it shows now,
 * swaps equal data for that event's, so both hold one copy.
 */
#include "store/seen.h"

#include "core/json_reader.h"

namespace {

// Equal texts made one: `text` takes `shown`'s when they are equal.
template <typename Text>
void share(Text& text, const Text& shown)
{
    // No value changes here: Qt strings share their buffers, so `text` takes that of `shown` and
    // lets go of its own.
    if (text == shown)
        text = shown;
}

} // namespace

Seen::Seen(QString title, QString calendarID, Date start, OptionalText uid, std::optional<CalEvent::Source> source,
           OptionalText account, OptionalText googleID)
    : hasSource_(source.has_value())
{
    CalEvent::Data data;
    data.title = std::move(title);
    data.calendarID = std::move(calendarID);
    data.start = start;
    data.iCalUID = std::move(uid);
    // A missing source is held as `system`, and `hasSource_` tells the two apart: such an entry
    // gives no source and does not equal one seen of a system event.
    data.source = source.value_or(CalEvent::Source::system);
    data.account = std::move(account);
    data.googleEventID = std::move(googleID);
    event_ = CalEvent(std::move(data));
}

bool Seen::operator==(const Seen& other) const
{
    return title() == other.title() && calendarID() == other.calendarID() && start() == other.start()
        && uid() == other.uid() && source() == other.source() && account() == other.account()
        && googleID() == other.googleID();
}

QJsonObject Seen::toJson() const
{
    QJsonObject object{{QStringLiteral("title"), title()},
                       {QStringLiteral("calendarID"), calendarID()},
                       {QStringLiteral("start"), JsonWriter::date(start())}};
    JsonWriter::insertOptional(object, QStringLiteral("uid"), uid());
    if (hasSource_)
        object.insert(QStringLiteral("source"), CalEvent::sourceName(event_->source));
    JsonWriter::insertOptional(object, QStringLiteral("account"), account());
    JsonWriter::insertOptional(object, QStringLiteral("googleID"), googleID());
    return object;
}

std::optional<Seen> Seen::fromJson(const QJsonValue& value, const CalEvent* shown)
{
    JsonReader reader(value);
    QString title = reader.string(QStringLiteral("title"));
    QString calendarID = reader.string(QStringLiteral("calendarID"));
    const Date start = reader.date(QStringLiteral("start"));
    OptionalText uid = reader.optionalString(QStringLiteral("uid"));
    std::optional<CalEvent::Source> source;
    if (const auto name = reader.optionalString(QStringLiteral("source"))) {
        source = CalEvent::sourceFromName(*name);
        // A missing source is fine, but an unknown name fails the whole entry.
        if (!source)
            reader.fail();
    }
    OptionalText account = reader.optionalString(QStringLiteral("account"));
    OptionalText googleID = reader.optionalString(QStringLiteral("googleID"));
    if (!reader.ok())
        return std::nullopt;
    Seen seen(std::move(title), std::move(calendarID), start, std::move(uid), source, std::move(account),
              std::move(googleID));
    if (!shown)
        return seen;
    // All seven fields must match. An entry without a source never does, since one made from an
    // event has its source, so it goes on to share single texts.
    if (Seen ofShown(*shown); seen == ofShown)
        return ofShown;
    // Its own data, not shared with any other: changed in place.
    CalEvent::Data& own = seen.event_.edit();
    const CalEvent::Data& event = **shown;
    share(own.title, event.title);
    share(own.calendarID, event.calendarID);
    share(own.iCalUID, event.iCalUID);
    share(own.account, event.account);
    share(own.googleEventID, event.googleEventID);
    return seen;
}
