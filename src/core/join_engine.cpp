/*
 * Finds the meeting link of an event and opens it, in a desktop app where one can take it. link()
 * answers from a cache keyed by event id; on a miss it searches the event's fields for a known
 * service, then for a plain web link. nativeURL() rewrites a found link for an app or an account,
 * and open() uses the web address when there is no such form. Because the key is the id alone,
 * forget() or clearCache() must follow a change to an event, or link() keeps giving the old
 * answer.
 */
#include "core/join_engine.h"

#include "core/link_detector.h"
#include "platform/desktop/desktop_opener.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QUrlQuery>

namespace {

const QRegularExpression::PatternOptions caseless =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// The rule table's building blocks: a tail never holds blanks, quotes or angle brackets.
const QString tail = QStringLiteral("[^\\s\"'<>]*");
// Demands at least one character, so a service's address with nothing after the final slash is not
// taken for a meeting.
const QString someTail = QStringLiteral("[^\\s\"'<>]+");
// The optional prefix must end in a dot, so "my." before the host passes, but letters joined
// straight to the host name do not.
const QString subdomain = QStringLiteral("(?:[a-z0-9.-]*\\.)?");
const QString plainSubdomain = QStringLiteral("(?:[a-z0-9.]*\\.)?");

QString web(const QString& hostAndPath) { return QStringLiteral("https?://") + hostAndPath; }
QString secure(const QString& hostAndPath) { return QStringLiteral("https://") + hostAndPath; }

// Order matters: bestCall() stops at the first row that matches, so the broad second Zoom row is
// tried only when the first finds nothing. The names matter too, since nativeURL() compares them
// by exact text; renaming "Zoom" here alone would stop its links from reaching the app.
QList<std::pair<QString, QString>> serviceTable()
{
    return {
        {"Google Meet", web("meet\\.google\\.com/(?:_meet/)?[a-z]{3,4}-[a-z]{3,4}-[a-z]{3,4}" + tail)},
        {"Google Meet", web("meet\\.google\\.com/lookup/" + someTail)},
        {"Zoom", web(subdomain + "(?:zoom|zoomgov)\\.(?:us|com|com\\.cn|de)/(?:j|my|w|s|wc/join)/" + someTail)},
        {"Zoom", web("[a-z0-9.-]+\\.zoom\\.us" + tail)},
        {"Microsoft Teams", web("(?:gov\\.|dod\\.)?(?:teams\\.microsoft\\.com|teams\\.live\\.com|teams\\.microsoft\\.us)"
                                "/(?:l/meetup-join|meet|v2/\\?meetingjoin)" + tail)},
        {"Webex", web(subdomain + "webex\\.com/" + someTail)},
        {"FaceTime", secure("facetime\\.apple\\.com/join" + tail)},
        {"Slack huddle", web("app\\.slack\\.com/huddle/[a-z0-9./]+")},
        {"Whereby", web("whereby\\.com/" + someTail)},
        {"Jitsi", web("meet\\.jit\\.si/" + someTail)},
        {"GoTo", web(plainSubdomain + "(?:gotomeeting\\.com|gotomeet\\.me|goto\\.com)/(?:join|meeting)?" + tail)},
        {"Chime", web(subdomain + "chime\\.aws/[0-9]+" + tail)},
        {"RingCentral", web(plainSubdomain + "ringcentral\\.com/(?:j|join)/" + someTail)},
        {"BlueJeans", web(plainSubdomain + "bluejeans\\.com/" + someTail)},
        {"8x8", web("8x8\\.vc/" + someTail)},
        {"Discord", web("(?:www\\.)?(?:discord\\.gg|discord\\.com/channels)/" + someTail)},
        {"Tuple", secure("tuple\\.app/c/" + someTail)},
        {"Riverside", web("riverside\\.(?:fm|com)/studio/" + someTail)},
        {"Around", web("(?:meet\\.)?around\\.co/" + someTail)},
        {"Proton Meet", web("meet\\.proton\\.me/join/" + someTail)},
        {"Cal Video", web("app\\.cal\\.com/video/" + someTail)},
        {"Pop", web("pop\\.com/j/[0-9-]+")},
        {"Skype", web("join\\.skype\\.com/" + someTail)},
        {"Lifesize", web("call\\.lifesizecloud\\.com/" + someTail)},
        {"Zoho Meeting", web("meeting\\.zoho\\.(?:com|eu|in)/" + someTail)},
        {"Gather", web("app\\.gather\\.town/" + someTail)},
        {"Livestorm", web("app\\.livestorm\\.co/p/" + someTail)},
        {"Luma", secure("lu\\.ma/join/" + someTail)},
        {"Workplace", web(subdomain + "workplace\\.com/groupcall/" + someTail)},
        {"Vowel", web(plainSubdomain + "vowel\\.com/#/g/" + someTail)},
    };
}

// The per-event results. Views ask on every redraw, so a result is computed once per event
// between changes of the store's events; the lock lets a reader on another thread ask too.
QMutex cacheMutex;
// Takes no lock itself, so callers hold `cacheMutex` for as long as they use the map or an
// iterator into it. An event without a link is stored as an empty result, which keeps it from
// being searched again.
QHash<QString, std::optional<MeetingLink>>& cache()
{
    static QHash<QString, std::optional<MeetingLink>> results;
    return results;
}

// The patterns accept punctuation, so a link at the end of a sentence brings its closing marks
// along. Both ends are cut until no edge character is left: "room/ana)." becomes "room/ana".
QString trimmedMatch(QString text)
{
    static const QString edges = QStringLiteral(".,;)>]\"'");
    while (!text.isEmpty() && edges.contains(text.back()))
        text.chop(1);
    while (!text.isEmpty() && edges.contains(text.front()))
        text.remove(0, 1);
    return text;
}

// Percent-decoding that fails on a malformed escape or bytes that are not UTF-8.
std::optional<QString> percentDecoded(const QString& text)
{
    // The decoding below reports no error for a bad escape such as "%G5", so it has to be caught
    // beforehand.
    static const QRegularExpression badEscape(QStringLiteral("%(?![0-9a-fA-F]{2})"));
    if (badEscape.match(text).hasMatch())
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Assigning to a QString is what runs the decoder, so hasError() means something only after
    // this line.
    const QString decoded = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString unwrapped(const QString& text, const QRegularExpression& wrapper)
{
    if (!wrapper.isValid())
        return text;
    QList<QRegularExpressionMatch> matches;
    for (auto it = wrapper.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    QString result = text;
    // Works from the last match to the first: the positions were taken from the unchanged text,
    // and a replacement of another length would shift those after it.
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        const QString target = match->captured(1);
        // A target that cannot be decoded is put in as it stands, so the wrapper goes either way.
        result.replace(match->capturedStart(), match->capturedLength(), percentDecoded(target).value_or(target));
    }
    return result;
}

// The fallback for an event without a known service. The prefix test lets both http and https
// through and turns away schemes such as mailto. The host serves as the label, and the final false
// sets the result apart from the true that bestCall() gives.
std::optional<MeetingLink> webLink(const QString& text)
{
    const auto url = LinkDetector::firstLink(JoinEngine::unwrap(text));
    if (!url || !url->scheme().startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString host = url->host();
    return MeetingLink{*url, host.isEmpty() ? QStringLiteral("Link") : host, false};
}

std::optional<MeetingLink> computeLink(const CalEvent& event)
{
    // Candidates are tried in this order, so a call in an earlier field wins over one in a later
    // field, whatever the services. Notes come last, with their HTML turned into text first.
    QList<QString> candidates;
    for (const auto& field : {event->conferenceURL, event->url, event->location}) {
        if (field)
            candidates.append(*field);
    }
    if (event->notes)
        candidates.append(JoinEngine::stripHTML(*event->notes));
    for (const QString& candidate : candidates) {
        if (auto call = JoinEngine::bestCall(JoinEngine::unwrap(candidate)))
            return call;
    }
    // Reached only when no candidate held a call. Notes are left out here, so an ordinary web page
    // mentioned in them never becomes the event's link.
    for (const auto& field : {event->url, event->location}) {
        if (!field)
            continue;
        if (auto link = webLink(*field))
            return link;
    }
    return std::nullopt;
}

QStringList pathSegments(const QUrl& url)
{
    return url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

std::optional<QUrl> zoomApp(const QUrl& web, const JoinEngine::AppCheck& hasApplication)
{
    // Only these two path forms go to the app; other Zoom links, such as "/my/" ones, stay on the
    // web.
    const QString path = web.path();
    if (!(path.startsWith(QLatin1String("/j/")) || path.startsWith(QLatin1String("/w/"))))
        return std::nullopt;
    if (!hasApplication(QStringLiteral("zoommtg")))
        return std::nullopt;
    const QString webHost = web.host().toLower();
    const bool government = webHost == QLatin1String("zoomgov.com") || webHost.endsWith(QLatin1String(".zoomgov.com"));
    const QStringList segments = pathSegments(web);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("action"), QStringLiteral("join"));
    // The last path segment is the meeting number: "/j/123?pwd=ab" gives the query
    // "action=join&confno=123&pwd=ab".
    query.addQueryItem(QStringLiteral("confno"), segments.isEmpty() ? QString() : segments.last());
    const QString password = QUrlQuery(web).queryItemValue(QStringLiteral("pwd"), QUrl::FullyDecoded);
    if (!password.isEmpty())
        query.addQueryItem(QStringLiteral("pwd"), password);
    QUrl app;
    app.setScheme(QStringLiteral("zoommtg"));
    app.setHost(government ? QStringLiteral("zoomgov.com") : QStringLiteral("zoom.us"));
    app.setPath(QStringLiteral("/join"));
    app.setQuery(query);
    return app;
}

// Keeps the host, path and query and changes only what the app is called by. Full encoding keeps
// escapes in the address intact while it is handled as text.
std::optional<QUrl> replacingScheme(const QUrl& web, const QString& scheme)
{
    QString text = web.toString(QUrl::FullyEncoded);
    text.replace(QStringLiteral("https://"), scheme + QStringLiteral("://"));
    const QUrl app(text);
    if (!app.isValid())
        return std::nullopt;
    return app;
}

std::optional<QUrl> slackApp(const QUrl& web, const JoinEngine::AppCheck& hasApplication)
{
    const QStringList segments = pathSegments(web);
    // The size test guards at(1) and at(2) below: "/huddle/T1/C2" has three segments and gives
    // team T1 and id C2, while "/huddle/T1" gives none.
    if (segments.size() <= 2 || !hasApplication(QStringLiteral("slack")))
        return std::nullopt;
    const QUrl app(QStringLiteral("slack://join-huddle?team=") + segments.at(1) + QStringLiteral("&id=") + segments.at(2));
    if (!app.isValid())
        return std::nullopt;
    return app;
}

// Google Meet opens in the browser as the event's account. Only an address names an account;
// any other account text (a calendar source's title) is not one.
std::optional<QUrl> meetInAccount(const QUrl& web, const std::optional<QString>& account)
{
    if (!account || !account->contains(QLatin1Char('@')))
        return std::nullopt;
    QUrlQuery query(web);
    // A link that already names an account keeps it, whatever the event's account is.
    if (query.hasQueryItem(QStringLiteral("authuser")))
        return web;
    query.addQueryItem(QStringLiteral("authuser"), *account);
    QUrl withAccount = web;
    withAccount.setQuery(query);
    return withAccount;
}

} // namespace

namespace JoinEngine {

// Compiled once, on the first call, and kept in table order, which bestCall() relies on. A row
// whose pattern does not compile is dropped without affecting the others.
const QList<Service>& compiled()
{
    static const QList<Service> services = [] {
        QList<Service> built;
        for (const auto& [name, pattern] : serviceTable()) {
            QRegularExpression expression(pattern, caseless);
            if (expression.isValid())
                built.append({name, expression});
        }
        return built;
    }();
    return services;
}

std::optional<MeetingLink> link(const CalEvent& event)
{
    {
        // This lock ends with the block, so the search below runs without holding up other
        // threads. Two threads may then compute the same event; the later insert simply replaces
        // the earlier.
        QMutexLocker lock(&cacheMutex);
        const auto hit = cache().constFind(event->id);
        if (hit != cache().constEnd())
            return *hit;
    }
    const auto result = computeLink(event);
    QMutexLocker lock(&cacheMutex);
    cache().insert(event->id, result);
    return result;
}

void clearCache()
{
    QMutexLocker lock(&cacheMutex);
    cache().clear();
}

// Drops only the named events, so the others keep their results; an id with no entry is ignored.
void forget(const QSet<QString>& ids)
{
    QMutexLocker lock(&cacheMutex);
    for (const QString& id : ids)
        cache().remove(id);
}

// The first service with a match decides, even if another service's link stands earlier in the
// text.
std::optional<MeetingLink> bestCall(const QString& text)
{
    for (const Service& service : compiled()) {
        QString kept;
        bool matched = false;
        for (auto it = service.expression.globalMatch(text); it.hasNext();) {
            const QString candidate = trimmedMatch(it.next().captured());
            // Of several links to one service the longest is kept, so a link with its query wins
            // over the same link without it; at equal length the first stays.
            if (!matched || candidate.size() > kept.size())
                kept = candidate;
            matched = true;
        }
        if (!matched)
            continue;
        const QUrl url(kept, QUrl::StrictMode);
        // A match that is not a valid address ends the search of this text without asking later
        // services; computeLink() then goes on to its next candidate.
        if (!url.isValid() || url.scheme().isEmpty())
            return std::nullopt;
        return MeetingLink{url, service.name, true};
    }
    return std::nullopt;
}

QString unwrap(const QString& text)
{
    // The wrapper's own query items after the target ("&sa=D", "&data=…&reserved=0") belong to
    // the wrapper: the whole address goes, or the target would name no meeting.
    static const QRegularExpression safeLinks(
        QStringLiteral("https://\\S+\\.safelinks\\.protection\\.outlook\\.com/\\S*?url=([^\\s&\"'<>]+)"
                       "(?:&[^\\s\"'<>]*)?"),
        caseless);
    static const QRegularExpression searchRedirect(
        QStringLiteral("https://(?:www\\.)?google\\.[a-z.]+/url\\?q=([^\\s&\"'<>]+)(?:&[^\\s\"'<>]*)?"), caseless);
    QString result = text;
    // Comes first so that query items written as "&amp;pwd=" get their real names back before any
    // link is read.
    result.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // The order lets a search redirect wrapped in a safe link come to light here and be removed by
    // the next step.
    result = unwrapped(result, safeLinks);
    return unwrapped(result, searchRedirect);
}

QString stripHTML(const QString& text)
{
    if (!text.contains(QLatin1Char('<')))
        return text;
    static const QRegularExpression anchor(QStringLiteral("<a[^>]*href=[\"']([^\"']+)[\"'][^>]*>"));
    static const QRegularExpression lineBreak(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString result = text;
    // Anchors go before the general tag rule, which would delete the address along with the tag.
    // The blanks around it keep the link from running into its neighbours: <a href="X">Join</a>
    // ends as " X Join ".
    result.replace(anchor, QStringLiteral(" \\1 "));
    result.replace(lineBreak, QStringLiteral("\n"));
    result.replace(tag, QStringLiteral(" "));
    return result;
}

// No result means the web address should be opened as it is: the service has no app form, the app
// is absent or the link does not fit it. Google Meet is the exception that asks for no app, since
// its result is still a web address.
std::optional<QUrl> nativeURL(const MeetingLink& link, const std::optional<QString>& account,
                              const AppCheck& hasApplication)
{
    // An empty check is replaced by the desktop's own, so the branches below can call it without
    // testing.
    const AppCheck check = hasApplication ? hasApplication : AppCheck(DesktopOpener::hasApplication);
    if (link.service == QLatin1String("Zoom"))
        return zoomApp(link.url, check);
    if (link.service == QLatin1String("Microsoft Teams"))
        return check(QStringLiteral("msteams")) ? replacingScheme(link.url, QStringLiteral("msteams")) : std::nullopt;
    if (link.service == QLatin1String("Slack huddle"))
        return slackApp(link.url, check);
    if (link.service == QLatin1String("Jitsi"))
        return check(QStringLiteral("jitsi-meet")) ? replacingScheme(link.url, QStringLiteral("jitsi-meet"))
                                                   : std::nullopt;
    if (link.service == QLatin1String("Google Meet"))
        return meetInAccount(link.url, account);
    return std::nullopt;
}

void open(const MeetingLink& link, const std::optional<QString>& account)
{
    DesktopOpener::openLink(nativeURL(link, account).value_or(link.url));
}

} // namespace JoinEngine
