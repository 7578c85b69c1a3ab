/*
 * Plays Google from memory. The server hands a request to route, which logs it, lets an injected
 * fault answer first, serves the sign-in paths and then demands the current access token before it
 * goes on to the calendars. The consent redirect stores the code, the challenge and the redirect
 * address that the later token exchange is checked against. A refresh replaces the access token,
 * so the one before it stops working. Calendar writes change the same event lists that later reads
 * return, and tests may set those lists directly.
 */
#include "fake_google.h"

#include "base/defaults.h"
#include "sources/google_endpoints.h"
#include "sources/google_oauth.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

FakeGoogle::Answer ok(const QJsonObject& object)
{
    return {200, json(object)};
}

// The start of a Google event as seconds since 1970, from "dateTime" or an all-day "date".
qint64 instantOf(const QJsonValue& time)
{
    const QJsonObject object = time.toObject();
    // The offset in the text is honoured, so 10:00+01:00 counts as 09:00 UTC. Fractions of a
    // second are dropped, which is fine for the window test in eventsPage.
    if (object.value(QStringLiteral("dateTime")).isString())
        return QDateTime::fromString(object.value(QStringLiteral("dateTime")).toString(), Qt::ISODateWithMs)
            .toSecsSinceEpoch();
    // An all-day date counts from midnight UTC, whatever zone the calendar names.
    return QDateTime(QDate::fromString(object.value(QStringLiteral("date")).toString(), Qt::ISODate),
                     QTime(0, 0), Qt::UTC)
        .toSecsSinceEpoch();
}

} // namespace

FakeGoogle::FakeGoogle() = default;

QString FakeGoogle::base() const
{
    return server_.base();
}

void FakeGoogle::aim(Defaults& defaults) const
{
    // The four keys get the same address, because route tells the services apart by path.
    for (const QString& key : {GoogleEndpoints::authKey, GoogleEndpoints::tokenKey,
                               GoogleEndpoints::userInfoKey, GoogleEndpoints::calendarKey})
        defaults.setValue(key, base());
}

void FakeGoogle::fail(const QString& pathPrefix, Answer answer, int times, int after)
{
    // Each repetition is a fault of its own with its own countdown, used up by one request. With
    // times 2 and after 1, the first request lowers both to 0, the second takes one and the third
    // takes the other. A count of 0 adds nothing.
    for (int i = 0; i < times; ++i)
        faults_.append({pathPrefix, answer, after});
}

// Compares with the decoded path, so the prefix must be written without percent escapes. Requests
// that met a fault or were refused are found too, since route logs before it decides.
QList<FakeGoogle::Request> FakeGoogle::requestsTo(const QString& pathPrefix) const
{
    QList<Request> found;
    for (const Request& request : requests)
        if (request.url.path().startsWith(pathPrefix))
            found.append(request);
    return found;
}

FakeGoogle::Answer FakeGoogle::googleError(int status, const QString& message, const QString& reason)
{
    // The message stands in both the outer object and the single entry of "errors", but the reason
    // is in the entry alone.
    const QJsonObject detail{{"domain", "global"}, {"reason", reason}, {"message", message}};
    return {status, json({{"error", QJsonObject{{"errors", QJsonArray{detail}},
                                                {"code", status},
                                                {"message", message}}}})};
}

// The body is no JSON and its type says so, which lets a test see how a client copes when it
// cannot parse an error.
FakeGoogle::Answer FakeGoogle::htmlError(int status)
{
    return {status,
            QByteArrayLiteral("<!DOCTYPE html><html lang=en><meta charset=utf-8><title>Error ")
                + QByteArray::number(status)
                + " (Server Error)!!1</title><style>*{margin:0;padding:0}html,code{font:15px/22px "
                  "arial,sans-serif}</style><p><b>"
                + QByteArray::number(status)
                + ".</b> <ins>That's an error.</ins><p>There was an error. Please try again later. "
                  "<ins>That's all we know.</ins></html>",
            "text/html; charset=UTF-8"};
}

// The order of the steps matters: log, faults, sign-in paths, token check, calendar paths. A fault
// therefore hits even a request with a bad token, and a bad token gets 401 even on a path that
// does not exist.
FakeGoogle::Answer FakeGoogle::route(const Request& request)
{
    requests.append(request);
    const QString path = request.url.path();
    // Each fault counts the matching requests it lets through on its own.
    std::optional<Answer> fault;
    // The loop goes on after a fault is chosen, so that later faults still count this request.
    // With two faults set to after 4 and after 5, the fifth request takes the first and lowers the
    // second from 1 to 0, and the sixth takes the second.
    for (qsizetype i = 0; i < faults_.size(); ++i) {
        if (!path.startsWith(faults_[i].pathPrefix))
            continue;
        // A fault that is still counting is lowered and passed over. The first ready one is
        // removed, and i steps back so that the entry sliding into its place is visited as well.
        if (faults_[i].after > 0)
            --faults_[i].after;
        else if (!fault)
            fault = faults_.takeAt(i--).answer;
    }
    if (fault)
        return *fault;
    if (path == QLatin1String("/o/oauth2/v2/auth"))
        return authorise(request);
    if (path == QLatin1String("/token") && request.method == "POST")
        return token(request);
    // Comes before the general token check because userInfo makes the check itself and words its
    // refusal differently.
    if (path == QLatin1String("/oauth2/v2/userinfo"))
        return userInfo(request);
    if (!authorised(request))
        return googleError(401, QStringLiteral("Request had invalid authentication credentials."),
                           QStringLiteral("authError"));
    if (path == QLatin1String("/calendar/v3/users/me/calendarList"))
        return calendarListPage(request);
    // "/calendar/v3/calendars/<id>/events[/<event id>]", each id one encoded segment.
    const QStringList segments = request.url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    // The path is split while still encoded, so a slash inside an id stays %2F and makes no extra
    // segment. The leading slash gives an empty segment 0, which puts "calendars" at 3, the id at
    // 4 and "events" at 5. A listing then has 6 segments and a single event 7.
    if (segments.size() >= 6 && segments[3] == QLatin1String("calendars") && segments[5] == QLatin1String("events")) {
        const QString calendarId = QUrl::fromPercentEncoding(segments[4].toLatin1());
        if (segments.size() == 6)
            return request.method == "POST" ? insert(request, calendarId) : eventsPage(request, calendarId);
        if (segments.size() == 7)
            return event(request, calendarId, QUrl::fromPercentEncoding(segments[6].toLatin1()));
    }
    return googleError(404, QStringLiteral("Not Found"), QStringLiteral("notFound"));
}

// Consents at once, without a page. What it stores here is what token compares later, so a code
// exchange has to follow a call to this path.
FakeGoogle::Answer FakeGoogle::authorise(const Request& request)
{
    const QUrlQuery query(request.url);
    challenge_ = query.queryItemValue(QStringLiteral("code_challenge"));
    redirect_ = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
    // The number moves on with refreshes, not with authorisations, so two consents in a row give
    // the same code.
    code_ = QStringLiteral("4/0Ab-code%1").arg(issued_);
    const QString state = query.queryItemValue(QStringLiteral("state"));
    QUrlQuery back;
    if (consentError.isEmpty())
        back.addQueryItem(QStringLiteral("code"), code_);
    else
        back.addQueryItem(QStringLiteral("error"), consentError);
    // The state goes back on success and on refusal, so the client can match either to its own
    // request.
    back.addQueryItem(QStringLiteral("state"), state);
    QUrl location(redirect_);
    // Replaces a query the redirect address may already carry.
    location.setQuery(back);
    return {302, {}, "text/html", {{"Location", location.toEncoded()}}};
}

FakeGoogle::Answer FakeGoogle::token(const Request& request)
{
    // The form body has the syntax of a URL query, and FullyDecoded undoes its percent escapes.
    const QUrlQuery form(QString::fromUtf8(request.body));
    const auto field = [&](const char* name) {
        return form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    const Answer invalidGrant{400, json({{"error", "invalid_grant"},
                                         {"error_description", "Token has been expired or revoked."}})};
    // The client is checked before the grant, so wrong credentials give invalid_client whatever
    // else the form holds.
    if (field("client_id") != clientId || field("client_secret") != clientSecret)
        return {401, json({{"error", "invalid_client"}, {"error_description", "Unauthorized"}})};
    // expiresIn is a JSON value and is sent as it stands, so a test can put something other than a
    // number there.
    QJsonObject answer{{"expires_in", expiresIn},
                       {"scope", GoogleOAuth::scopes.join(QLatin1Char(' '))},
                       {"token_type", "Bearer"}};
    if (field("grant_type") == QLatin1String("authorization_code")) {
        // The PKCE check: the hash of the verifier sent now must equal the challenge sent with the
        // authorisation.
        const bool verified = GoogleOAuth::s256(field("code_verifier")) == challenge_;
        if (field("code") != code_ || !verified || field("redirect_uri") != redirect_)
            return invalidGrant;
        // A code works once; sending it again gets invalid_grant.
        code_.clear();
        answer.insert("access_token", accessToken);
        answer.insert("refresh_token", refreshToken);
        answer.insert("id_token", "eyJhbGciOiJSUzI1NiJ9.e30.sig");
        return ok(answer);
    }
    if (field("grant_type") == QLatin1String("refresh_token")) {
        if (field("refresh_token") != refreshToken)
            return invalidGrant;
        // issued_ starts at 1, so the first refresh gives "access-2". authorised compares with
        // this field, so the old token is refused from here on.
        accessToken = QStringLiteral("access-%1").arg(++issued_);
        answer.insert("access_token", accessToken);
        // With rotation the old refresh token is dead at once and the client must store the new
        // one. Without it the answer has no refresh_token and the client must keep its own.
        if (rotateRefreshToken) {
            refreshToken = QStringLiteral("refresh-%1").arg(issued_);
            answer.insert("refresh_token", refreshToken);
        }
        return ok(answer);
    }
    return {400, json({{"error", "unsupported_grant_type"}, {"error_description", "Invalid grant_type: "}})};
}

FakeGoogle::Answer FakeGoogle::userInfo(const Request& request)
{
    if (!authorised(request))
        return googleError(401, QStringLiteral("Request is missing required authentication credential."),
                           QStringLiteral("required"));
    return ok({{"id", "104"}, {"email", email}, {"verified_email", true},
               {"picture", "https://example.com/photo.jpg"}});
}

bool FakeGoogle::authorised(const Request& request) const
{
    // An exact comparison, including the case of "Bearer" and the single space.
    return request.header("Authorization") == "Bearer " + accessToken.toUtf8();
}

FakeGoogle::Answer FakeGoogle::calendarListPage(const Request& request) const
{
    // The page token is the index of the first entry. A missing token reads as 0, the first page.
    const int from = QUrlQuery(request.url).queryItemValue(QStringLiteral("pageToken")).toInt();
    QJsonArray items;
    for (int i = from; i < calendarList.size() && i < from + calendarPageSize; ++i)
        items.append(calendarList[i]);
    QJsonObject page{{"kind", "calendar#calendarList"}, {"etag", "\"p33\""}, {"items", items}};
    // With six entries and a page size of 3, the first page carries the token "3"; for the second,
    // 3 + 3 is not below 6, so the sync token ends the list.
    if (from + calendarPageSize < calendarList.size())
        page.insert("nextPageToken", QString::number(from + calendarPageSize));
    else
        page.insert("nextSyncToken", "CPDAlvWDx70CEPDAlvWDx70CGAU=");
    return ok(page);
}

FakeGoogle::Answer FakeGoogle::eventsPage(const Request& request, const QString& calendarId) const
{
    // Tells a calendar that was never set up, a 404, from one with an empty list.
    if (!events.contains(calendarId))
        return googleError(404, QStringLiteral("Not Found"), QStringLiteral("notFound"));
    const auto moment = [&](const char* name) {
        return QDateTime::fromString(QUrlQuery(request.url).queryItemValue(QLatin1String(name), QUrl::FullyDecoded),
                                     Qt::ISODate)
            .toSecsSinceEpoch();
    };
    const qint64 timeMin = moment("timeMin");
    const qint64 timeMax = moment("timeMax");
    QJsonArray inWindow;
    for (const QJsonValue& item : events.value(calendarId)) {
        const QJsonObject event = item.toObject();
        const qint64 start = instantOf(event.value("start"));
        // An event without an end counts as ending where it starts.
        const qint64 end = event.contains("end") ? instantOf(event.value("end")) : start;
        // An event ending exactly at timeMin is in, one starting exactly at timeMax is out.
        // Cancelled events are listed too, which leaves it to the client to drop them.
        if (end >= timeMin && start < timeMax)
            inWindow.append(event);
    }
    // The index counts within the filtered window, so the following pages must ask for the same
    // window. Order is as stored and the page size is eventPageSize; orderBy and maxResults have
    // no effect.
    const int from = QUrlQuery(request.url).queryItemValue(QStringLiteral("pageToken")).toInt();
    QJsonArray items;
    for (int i = from; i < inWindow.size() && i < from + eventPageSize; ++i)
        items.append(inWindow[i]);
    QJsonObject page{{"kind", "calendar#events"}, {"summary", calendarId},
                     {"timeZone", "Europe/Berlin"}, {"items", items}};
    if (from + eventPageSize < inWindow.size())
        page.insert("nextPageToken", QString::number(from + eventPageSize));
    return ok(page);
}

FakeGoogle::Answer FakeGoogle::insert(const Request& request, const QString& calendarId)
{
    // "primary" names the account's own calendar, whose id is its address.
    QJsonArray& list = events[calendarId == QLatin1String("primary") ? email : calendarId];
    QJsonObject made = QJsonDocument::fromJson(request.body).object();
    // Numbers follow the length of the list. DELETE keeps its entry, so deleting an event does not
    // free its number for reuse.
    made.insert("id", QStringLiteral("made%1").arg(list.size() + 1));
    made.insert("status", "confirmed");
    list.append(made);
    return ok(made);
}

FakeGoogle::Answer FakeGoogle::event(const Request& request, const QString& calendarId,
                                     const QString& eventId)
{
    // An unknown calendar gets an empty list here; the loop finds nothing and the answer is 404.
    QJsonArray& list = events[calendarId];
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A copy, so a change must be written back to the list to last.
        QJsonObject stored = list[i].toObject();
        if (stored.value("id").toString() != eventId)
            continue;
        const bool cancelled = stored.value("status").toString() == QLatin1String("cancelled");
        if (request.method == "DELETE") {
            if (cancelled)
                return googleError(410, QStringLiteral("Resource has been deleted"), QStringLiteral("deleted"));
            // A deleted event stays as cancelled. A plain look-up still finds it with status 200,
            // while a second DELETE gets 410.
            stored.insert("status", "cancelled");
            list[i] = stored;
            return {204, {}, "text/html"};
        }
        if (request.method == "PATCH") {
            // Merges top-level keys only. A nested object or array is replaced whole, so a client
            // that changes one attendee must send the full list.
            const QJsonObject changes = QJsonDocument::fromJson(request.body).object();
            for (auto it = changes.begin(); it != changes.end(); ++it)
                stored.insert(it.key(), it.value());
            list[i] = stored;
        }
        return ok(stored);
    }
    return googleError(404, QStringLiteral("Not Found"), QStringLiteral("notFound"));
}
