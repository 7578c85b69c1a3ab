/*
 * Talks to the Google Calendar API through a GoogleSession: it lists calendars, reads their events
 * page by page, and answers, removes, adds or changes single events. Reads build a URL, follow the
 * page tokens and turn each JSON item into a Calendar or a CalEvent, dropping items that cannot be
 * used. Writes build their address with `eventsPath` or `eventPath` and send a small JSON body.
 * Nothing is kept between calls, so answering an invite first fetches the event's current guest
 * list.
 */
#include "sources/google_calendar.h"

#include "base/day_calendar.h"
#include "base/kelvoy_error.h"
#include "core/source_id.h"
#include "sources/google_endpoints.h"
#include "sources/google_errors.h"
#include "sources/google_http.h"
#include "sources/google_oauth.h"
#include "sources/google_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace GoogleCalendar {

namespace {

// Ends both paging loops even if the server keeps sending page tokens; what was read by then is
// returned. For events that is at most 20 pages of 2500, or 50,000.
constexpr int pageLimit = 20;

const QString unreadable = QStringLiteral("The data couldn't be read because it isn't in the correct format.");

// A number, a null and an absent key all give nothing, while an empty string counts as present.
std::optional<QString> stringOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// An array whose every element is an object, as a loose reader takes it; anything else is none.
std::optional<QList<QJsonObject>> objectsOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QJsonObject> objects;
    for (const QJsonValue& element : value.toArray()) {
        // One wrong element discards the whole array, not just that element.
        if (!element.isObject())
            return std::nullopt;
        objects.append(element.toObject());
    }
    return objects;
}

QString apiRoot(const GoogleSession& session)
{
    return session.oauth().endpoints().calendarAPI();
}

// Query items, each value percent-encoded (":" kept, as in a time).
QString query(const QList<std::pair<QString, QString>>& items)
{
    QStringList pairs;
    for (const auto& [name, value] : items)
        pairs.append(name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value, ":")));
    return pairs.join(QLatin1Char('&'));
}

// The events of a calendar, for writes. Only letters and digits stay as they are in the
// calendar id, so that it stays one path segment.
QString eventsPath(const GoogleSession& session, const QString& calendarID)
{
    const QString bare = SourceId::own(CalEvent::Source::google, calendarID);
    const QByteArray calendar = QUrl::toPercentEncoding(bare, QByteArray(), "-._~");
    return apiRoot(session) + QStringLiteral("/calendars/") + QString::fromLatin1(calendar) + QStringLiteral("/events");
}

// Google's timed start or end: UTC with whole seconds, "2026-05-04T08:30:00Z".
QJsonObject dateTime(Date date)
{
    return {{QStringLiteral("dateTime"), date.toQDateTime().toString(Qt::ISODate)}};
}

// Holds only the title and the two times, so a PATCH with this body leaves the event's other
// fields as they are.
QJsonObject timedBody(const QString& title, Date start, Date end)
{
    return {{QStringLiteral("summary"), title}, {QStringLiteral("start"), dateTime(start)},
            {QStringLiteral("end"), dateTime(end)}};
}

QUrl calendarListURL(const GoogleSession& session, const QString& pageToken)
{
    QList<std::pair<QString, QString>> items{{QStringLiteral("minAccessRole"), QStringLiteral("reader")}};
    if (!pageToken.isEmpty())
        items.append({QStringLiteral("pageToken"), pageToken});
    return QUrl(apiRoot(session) + QStringLiteral("/users/me/calendarList?") + query(items),
                QUrl::TolerantMode);
}

// Rounds down to a whole second, also before 1970: -0.5 becomes -1, where a plain cast would give
// 0.
QString utcText(Date date)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(date.unix())), Qt::UTC)
        .toString(Qt::ISODate);
}

// Takes the id as the calendar list gave it, unlike `eventsPath`, which first passes its id
// through SourceId::own.
QUrl eventsURL(const GoogleSession& session, const QString& calendarId, Date from, Date to,
               const QString& pageToken)
{
    // The path keeps the characters a path allows except "/", "@" and "#".
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(calendarId, "!$&'()*+,;=:"));
    // singleEvents makes Google send each occurrence of a repeating event as its own item, and
    // ordering by startTime is allowed only together with it.
    QList<std::pair<QString, QString>> items{
        {QStringLiteral("timeMin"), utcText(from)},
        {QStringLiteral("timeMax"), utcText(to)},
        {QStringLiteral("singleEvents"), QStringLiteral("true")},
        {QStringLiteral("orderBy"), QStringLiteral("startTime")},
        {QStringLiteral("maxResults"), QStringLiteral("2500")},
    };
    if (!pageToken.isEmpty())
        items.append({QStringLiteral("pageToken"), pageToken});
    return QUrl(apiRoot(session) + QStringLiteral("/calendars/") + id + QStringLiteral("/events?")
                    + query(items),
                QUrl::TolerantMode);
}

// A calendar is left out only when `selected` is explicitly false, and the primary one is kept
// even then. `hidden` set to true drops any calendar, the primary included. The name falls back
// from the user's own override to the summary and then to the id, so it is never absent.
std::optional<Calendar> listed(const QJsonObject& item)
{
    const auto id = stringOf(item, QStringLiteral("id"));
    const QJsonValue selected = item.value(QStringLiteral("selected"));
    const QJsonValue primary = item.value(QStringLiteral("primary"));
    const bool shown = !(selected.isBool() && !selected.toBool()) || (primary.isBool() && primary.toBool());
    const QJsonValue hidden = item.value(QStringLiteral("hidden"));
    if (!id || !shown || (hidden.isBool() && hidden.toBool()))
        return std::nullopt;
    const QString name = stringOf(item, QStringLiteral("summaryOverride"))
                             .value_or(stringOf(item, QStringLiteral("summary")).value_or(*id));
    return Calendar{*id, name, primary.isBool() && primary.toBool()};
}

// `instant` is empty when the time is absent or unreadable; `allDay` tells which of Google's two
// forms was found.
struct When {
    std::optional<Date> instant;
    bool allDay = false;
};

When when(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    // "dateTime" wins over "date". If it is there but unreadable, the result has no instant, and
    // "date" is not tried.
    if (const auto dateTime = stringOf(object, QStringLiteral("dateTime")))
        return {internetDate(*dateTime), false};
    if (const auto date = stringOf(object, QStringLiteral("date"))) {
        // Local midnight in the zone current now: the event covers whole local days.
        const QDate day = QDate::fromString(*date, QStringLiteral("yyyy-MM-dd"));
        return {day.isValid() ? std::optional(DayCalendar::current().startOfDay(day)) : std::nullopt, true};
    }
    return {};
}

QList<CalEvent::Person> people(const QJsonObject& item)
{
    QList<CalEvent::Person> persons;
    // An absent or malformed guest list simply gives no people; it does not make the event
    // unusable.
    for (const QJsonObject& attendee : objectsOf(item.value(QStringLiteral("attendees"))).value_or(QList<QJsonObject>())) {
        const QJsonValue resource = attendee.value(QStringLiteral("resource"));
        if (resource.isBool() && resource.toBool())
            continue; // a room or a piece of equipment, not a person
        const QJsonValue self = attendee.value(QStringLiteral("self"));
        persons.append({stringOf(attendee, QStringLiteral("displayName")),
                        stringOf(attendee, QStringLiteral("email")), self.isBool() && self.toBool(),
                        stringOf(attendee, QStringLiteral("responseStatus"))});
    }
    return persons;
}

// The first video entry and the first phone entry of an event's conference data.
struct Conference {
    std::optional<QString> video;
    std::optional<QString> dialIn;
};

Conference conference(const QJsonObject& item)
{
    Conference found;
    const QJsonObject data = item.value(QStringLiteral("conferenceData")).toObject();
    // The flags mark that an entry of the type was seen, not that it had an address. A first video
    // entry without a uri therefore leaves `video` empty, and later video entries are not used in
    // its place.
    bool videoSeen = false;
    bool phoneSeen = false;
    for (const QJsonObject& entry : objectsOf(data.value(QStringLiteral("entryPoints"))).value_or(QList<QJsonObject>())) {
        const QString type = entry.value(QStringLiteral("entryPointType")).toString();
        const auto uri = stringOf(entry, QStringLiteral("uri"));
        if (type == QLatin1String("video") && !videoSeen) {
            videoSeen = true;
            found.video = uri;
        } else if (type == QLatin1String("phone") && !phoneSeen) {
            phoneSeen = true;
            if (uri) {
                const auto pin = stringOf(entry, QStringLiteral("pin"));
                // The commas are dialling pauses before the pin: "tel:+100" with pin "42" becomes
                // "tel:+100,,42#".
                found.dialIn = pin ? *uri + QStringLiteral(",,") + *pin + QLatin1Char('#') : *uri;
            }
        }
    }
    return found;
}

// What a page of the calendar list holds; throws when it is not the list Google sends.
QList<Calendar> calendarPage(const QJsonDocument& document)
{
    // object() on a document that is no object gives an empty one, so reading "items" before the
    // isObject() test does no harm.
    const auto items = objectsOf(document.object().value(QStringLiteral("items")));
    if (!document.isObject() || !items)
        throw KelvoyError(unreadable);
    QList<Calendar> calendars;
    for (const QJsonObject& item : *items)
        if (auto calendar = listed(item))
            calendars.append(*calendar);
    return calendars;
}

// Builds the PATCH body that sets the user's own answer. Google replaces an array as a whole, so
// every other guest is copied unchanged; sending only the user's entry would drop the rest. Throws
// when the event has no readable guest list.
QByteArray answered(QJsonObject event, const QString& email, const QString& response)
{
    const auto attendees = objectsOf(event.value(QStringLiteral("attendees")));
    if (!attendees)
        throw KelvoyError(QStringLiteral("That invite has no guest list."));
    QJsonArray list;
    bool listed = false;
    for (QJsonObject attendee : *attendees) {
        const QJsonValue self = attendee.value(QStringLiteral("self"));
        if (self.isBool() && self.toBool()) {
            attendee.insert(QStringLiteral("responseStatus"), response);
            listed = true;
        }
        list.append(attendee);
    }
    // Without an entry marked "self" the user is added under the account's address. With no
    // address known there is nothing to add, so the answer is refused with a message.
    if (!listed) {
        if (email.isEmpty())
            throw KelvoyError(QStringLiteral("Answer this one in Google Calendar: you were invited through a group."));
        list.append(QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("responseStatus"), response}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("attendees"), list}}).toJson(QJsonDocument::Compact);
}

// Nothing means the event is cancelled or its answer or time cannot be read. An event that exists
// without a timed start, such as an all-day one, gives distantPast instead, so callers can tell
// the two apart.
std::optional<Date> currentStart(const QJsonDocument& document)
{
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject event = document.object();
    if (event.value(QStringLiteral("status")).toString() == QLatin1String("cancelled"))
        return std::nullopt;
    if (const auto dateTime = stringOf(event.value(QStringLiteral("start")).toObject(), QStringLiteral("dateTime")))
        return internetDate(*dateTime);
    return Date::distantPast();
}

} // namespace

// A page that is not a proper calendar list throws, and the calendars read from earlier pages are
// then not returned. `events` is looser: there, a page without a usable "items" array adds
// nothing.
QCoro::Task<QList<Calendar>> calendars(GoogleSession& session)
{
    QList<Calendar> all;
    QString pageToken;
    for (int page = 1; page <= pageLimit; ++page) {
        const QByteArray body = co_await session.request(calendarListURL(session, pageToken), "GET");
        const QJsonDocument document = GoogleHttp::json(body);
        all += calendarPage(document);
        // An absent token becomes an empty one, which ends the loop; on the first request the
        // empty token is left out of the URL.
        pageToken = stringOf(document.object(), QStringLiteral("nextPageToken")).value_or(QString());
        if (pageToken.isEmpty())
            break;
    }
    co_return all;
}

// The calendar is taken by value because the coroutine outlives the call expression and needs it
// again after every request. The session is only a reference, so it must live until the task is
// done.
QCoro::Task<QList<CalEvent>> events(GoogleSession& session, Calendar calendar, Date from, Date to)
{
    QList<CalEvent> all;
    QString pageToken;
    for (int page = 1; page <= pageLimit; ++page) {
        const QByteArray body =
            co_await session.request(eventsURL(session, calendar.id, from, to, pageToken), "GET");
        const QJsonObject answer = GoogleHttp::json(body).object();
        for (const QJsonObject& item : objectsOf(answer.value(QStringLiteral("items"))).value_or(QList<QJsonObject>()))
            if (auto event = parse(item, session.email(), calendar))
                all.append(std::move(*event));
        pageToken = stringOf(answer, QStringLiteral("nextPageToken")).value_or(QString());
        if (pageToken.isEmpty())
            break;
    }
    co_return all;
}

// Gives nothing for an item without an id, a cancelled one, or one whose start cannot be read;
// every other field has a fallback or may stay empty.
std::optional<CalEvent> parse(const QJsonObject& item, const QString& account, const Calendar& calendar)
{
    const auto id = stringOf(item, QStringLiteral("id"));
    if (!id || item.value(QStringLiteral("status")).toString() == QLatin1String("cancelled"))
        return std::nullopt;
    const When start = when(item.value(QStringLiteral("start")));
    if (!start.instant)
        return std::nullopt;
    const When end = when(item.value(QStringLiteral("end")));

    CalEvent::Data event;
    // The account is part of the id, so the same Google event seen through two accounts gives two
    // different ids. Google's own id is kept apart in `googleEventID`.
    event.id = SourceId::make(CalEvent::Source::google, account + QLatin1Char(':') + *id);
    event.title = stringOf(item, QStringLiteral("summary")).value_or(QStringLiteral("(No title)"));
    event.start = *start.instant;
    // An absent or unreadable end becomes half an hour after the start: 08:30 gives 09:00.
    event.end = end.instant.value_or(*start.instant + 1800);
    event.isAllDay = start.allDay;
    event.location = stringOf(item, QStringLiteral("location"));
    event.notes = stringOf(item, QStringLiteral("description"));
    event.url = stringOf(item, QStringLiteral("hangoutLink"));
    event.source = CalEvent::Source::google;
    event.account = account;
    event.calendarID = SourceId::make(CalEvent::Source::google, calendar.id);
    event.calendarName = calendar.name;
    event.people = people(item);
    const QJsonValue organizerSelf = item.value(QStringLiteral("organizer")).toObject().value(QStringLiteral("self"));
    event.organizerSelf = organizerSelf.isBool() && organizerSelf.toBool();
    // Takes the answer of the first guest marked as the user. When none is marked, as with an
    // invite through a group, `myResponse` stays unset.
    for (const CalEvent::Person& person : event.people) {
        if (person.isSelf) {
            event.myResponse = person.response;
            break;
        }
    }
    const Conference call = conference(item);
    event.conferenceURL = call.video;
    event.dialIn = call.dialIn;
    event.webLink = stringOf(item, QStringLiteral("htmlLink"));
    event.iCalUID = stringOf(item, QStringLiteral("iCalUID"));
    event.googleEventID = *id;
    event.isReminder = false;
    // Only an occurrence of a repeating event carries this key, so its presence is enough.
    event.repeats = item.contains(QStringLiteral("recurringEventId"));
    return CalEvent(std::move(event));
}

// Asks for one event again and gives its start as `currentStart` reads it.
QCoro::Task<std::optional<Date>> start(GoogleSession& session, QString calendarID, QString eventID)
{
    QByteArray body;
    try {
        body = co_await session.request(QUrl(eventPath(session, calendarID, eventID), QUrl::TolerantMode), "GET");
    } catch (const GoogleHTTPError& error) {
        // Not found and gone both mean that the event no longer exists, which is an answer and not
        // a failure. Any other status is passed on to the caller.
        if (error.status() == 404 || error.status() == 410)
            co_return std::nullopt;
        throw;
    }
    co_return currentStart(GoogleHttp::json(body));
}

// Reads the event first, because the change must carry the complete guest list as it stands now.
// If that read or `answered` throws, nothing is sent.
QCoro::Task<> respond(GoogleSession& session, QString calendarID, QString eventID, QString response)
{
    const QString path = eventPath(session, calendarID, eventID);
    const QByteArray body = co_await session.request(QUrl(path, QUrl::TolerantMode), "GET");
    const QByteArray change = answered(GoogleHttp::json(body).object(), session.email(), response);
    // With sendUpdates=all Google notifies the guests of the change.
    co_await session.request(QUrl(path + QStringLiteral("?sendUpdates=all"), QUrl::TolerantMode),
                             "PATCH", change);
}

QCoro::Task<> remove(GoogleSession& session, QString calendarID, QString eventID)
{
    const QString path = eventPath(session, calendarID, eventID);
    co_await session.request(QUrl(path + QStringLiteral("?sendUpdates=all"), QUrl::TolerantMode), "DELETE");
}

// Location and notes are put in the body only when the draft has them. The body names no guests,
// so no sendUpdates choice is made here.
QCoro::Task<> insert(GoogleSession& session, QString calendarID, Draft draft)
{
    QJsonObject body = timedBody(draft.title, draft.start, draft.end);
    if (draft.location)
        body.insert(QStringLiteral("location"), *draft.location);
    if (draft.notes)
        body.insert(QStringLiteral("description"), *draft.notes);
    const QUrl url(eventsPath(session, calendarID), QUrl::TolerantMode);
    co_await session.request(url, "POST", QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Changes the title and times only; both times are sent in the timed form, and `tellGuests`
// decides whether Google notifies the guests.
QCoro::Task<> patch(GoogleSession& session, QString calendarID, QString eventID, QString title, Date start,
                    Date end, bool tellGuests)
{
    const QUrl url(eventPath(session, calendarID, eventID) + QStringLiteral("?sendUpdates=")
                       + (tellGuests ? QStringLiteral("all") : QStringLiteral("none")),
                   QUrl::TolerantMode);
    const QJsonObject body = timedBody(title, start, end);
    co_await session.request(url, "PATCH", QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The result is already percent-encoded. Callers may append a query to it and must not encode it
// again.
QString eventPath(const GoogleSession& session, const QString& calendarID, const QString& eventID)
{
    return eventsPath(session, calendarID) + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(eventID));
}

// Reads a full internet time; seconds and a zone are required. "2026-05-04T10:30:00.5+02:00"
// splits into the day, 10:30:00, ".5" and an offset of 7200 seconds, which gives 08:30:00.5 UTC.
std::optional<Date> internetDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(match.captured(1), Qt::ISODate);
    const QTime time = QTime::fromString(match.captured(2), Qt::ISODate);
    const QString zone = match.captured(4);
    // Positions 1 and 4 skip the sign and the colon: "-05:30" gives (5 * 3600 + 30 * 60) * -1 =
    // -19800 seconds.
    const int offset = zone == QLatin1String("Z")
        ? 0
        : (zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    const QDateTime moment(day, time, Qt::OffsetFromUTC, offset);
    // The pattern checks digits only, so "2026-13-40" gets past it and is refused here.
    if (!day.isValid() || !time.isValid() || !moment.isValid())
        return std::nullopt;
    // The captured fraction includes its dot, so ".25" becomes "0.25". It is added last because
    // the time was parsed in whole seconds.
    const double fraction = match.captured(3).isEmpty() ? 0 : QStringLiteral("0%1").arg(match.captured(3)).toDouble();
    return Date::fromQDateTime(moment) + fraction;
}

} // namespace GoogleCalendar
