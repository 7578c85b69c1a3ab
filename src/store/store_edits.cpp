// The user's changes to calendars: each goes to the event's own source, is recorded where the
// change watch must not report it back, and is followed by a refresh once it succeeded.
#include "store/store.h"

#include "base/kelvoy_error.h"
#include "core/join_engine.h"
#include "platform/desktop/desktop_opener.h"
#include "sources/apple_calendar.h"
#include "sources/google_calendar.h"
#include "sources/google_endpoints.h"
#include "sources/google_oauth.h"
#include "sources/google_session.h"

#include <QJsonDocument>

namespace {

const QString notConnected = QStringLiteral("That account isn't connected.");
const QString connectFirst = QStringLiteral("Connect a calendar first.");
const QString notTaken = QStringLiteral("Couldn't save the change to the calendar.");

// Google's timed start or end: UTC with whole seconds, "2026-05-04T08:30:00Z".
QJsonObject dateTime(Date date)
{
    return {{QStringLiteral("dateTime"), date.toQDateTime().toString(Qt::ISODate)}};
}

QJsonObject timedBody(const QString& title, Date start, Date end)
{
    return {{QStringLiteral("summary"), title}, {QStringLiteral("start"), dateTime(start)},
            {QStringLiteral("end"), dateTime(end)}};
}

QByteArray serialised(const QJsonObject& body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The events of a Google calendar, the id already escaped for the path.
QUrl eventsURL(const GoogleSession& session, const QString& calendar)
{
    return QUrl(session.oauth().endpoints().calendarAPI() + QStringLiteral("/calendars/") + calendar
                    + QStringLiteral("/events"),
                QUrl::TolerantMode);
}

// A Google calendar id as one path segment: everything but letters and digits escaped.
QString escapedCalendar(const QString& calendarID)
{
    const QString bare = calendarID.startsWith(QLatin1String("g:")) ? calendarID.mid(2) : calendarID;
    return QString::fromLatin1(QUrl::toPercentEncoding(bare, {}, "-._~"));
}

// The sentence of a write that failed, or nothing when it went through.
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<> write)
{
    try {
        co_await std::move(write);
    } catch (...) {
        co_return std::optional<QString>(Store::sentence(std::current_exception()));
    }
    co_return std::optional<QString>();
}

QCoro::Task<> sent(GoogleSession& session, QUrl url, QByteArray method, QByteArray body)
{
    co_await session.request(std::move(url), std::move(method), std::move(body));
}

template <typename Write>
std::optional<QString> systemFailure(Write write)
{
    try {
        write();
    } catch (...) {
        return Store::sentence(std::current_exception());
    }
    return std::nullopt;
}

GoogleSession* sessionOf(const std::shared_ptr<StoreSources::GoogleAccount>& account)
{
    return account ? account->session() : nullptr;
}

bool repeats(const CalEvent& event)
{
    return event.repeats.value_or(false);
}

} // namespace

QString Store::sentence(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DescribedError& described) {
        return described.description();
    } catch (...) {
        return notTaken;
    }
}

QCoro::Task<> Store::finishEdit()
{
    co_await refresh();
    reloadHeldWeeks();
}

QCoro::Task<> Store::add(QString title, Date start, Date end, std::optional<QString> location)
{
    std::optional<QString> failure;
    const QList<std::shared_ptr<StoreSources::GoogleAccount>> accounts = sources_.googleAccounts();
    if (!accounts.isEmpty()) {
        GoogleSession* session = accounts.first()->session();
        if (!session)
            throw KelvoyError(notConnected);
        QJsonObject body = timedBody(title, start, end);
        if (location)
            body.insert(QStringLiteral("location"), *location);
        const QUrl url = eventsURL(*session, QStringLiteral("primary"));
        failure = co_await failureOf(sent(*session, url, "POST", serialised(body)));
    } else if (appleAccess_) {
        failure = systemFailure([&] { sources_.systemAdd(title, start, end, location); });
    } else {
        failure = connectFirst;
    }
    if (failure)
        throw KelvoyError(*failure);
    co_await finishEdit();
}

QCoro::Task<std::optional<QString>> Store::update(CalEvent event, QString title, Date start, Date end,
                                                  bool tellGuests, bool future)
{
    own(event);
    std::optional<QString> failure;
    if (event.source == CalEvent::Source::apple) {
        failure = systemFailure([&] { sources_.systemUpdate(event, title, start, end, future && repeats(event)); });
    } else {
        const auto account = googleSession(event);
        GoogleSession* session = sessionOf(account);
        if (!session || !event.googleEventID)
            co_return std::optional<QString>(notConnected);
        const QUrl url(GoogleCalendar::eventPath(*session, event.calendarID, *event.googleEventID)
                           + QStringLiteral("?sendUpdates=") + (tellGuests ? QStringLiteral("all") : QStringLiteral("none")),
                       QUrl::TolerantMode);
        failure = co_await failureOf(sent(*session, url, "PATCH", serialised(timedBody(title, start, end))));
    }
    if (failure)
        co_return std::optional<QString>(failure);
    co_await finishEdit();
    co_return std::optional<QString>();
}

QCoro::Task<std::optional<QString>> Store::remove(CalEvent event, bool future)
{
    own(event);
    std::optional<QString> failure;
    if (event.source == CalEvent::Source::apple) {
        failure = systemFailure([&] { sources_.systemRemove(event, future && repeats(event)); });
    } else {
        const auto account = googleSession(event);
        GoogleSession* session = sessionOf(account);
        if (!session || !event.googleEventID)
            co_return std::optional<QString>(notConnected);
        failure = co_await failureOf(GoogleCalendar::remove(*session, event.calendarID, *event.googleEventID));
    }
    if (failure)
        co_return std::optional<QString>(failure);
    co_await finishEdit();
    co_return std::optional<QString>();
}

QCoro::Task<std::optional<QString>> Store::duplicate(CalEvent event, Date start, Date end)
{
    std::optional<QString> failure;
    if (event.source == CalEvent::Source::apple) {
        failure = systemFailure([&] { sources_.systemDuplicate(event, start, end); });
    } else {
        const auto account = googleSession(event);
        GoogleSession* session = sessionOf(account);
        if (!session)
            co_return std::optional<QString>(notConnected);
        QJsonObject body = timedBody(event.title, start, end);
        if (event.location)
            body.insert(QStringLiteral("location"), *event.location);
        if (event.notes)
            body.insert(QStringLiteral("description"), *event.notes);
        const QUrl url = eventsURL(*session, escapedCalendar(event.calendarID));
        failure = co_await failureOf(sent(*session, url, "POST", serialised(body)));
    }
    if (failure)
        co_return std::optional<QString>(failure);
    co_await finishEdit();
    co_return std::optional<QString>();
}

QCoro::Task<Store::AnswerResult> Store::answer(CalEvent event, QString response)
{
    // An answer changes no event here, so no refresh follows it.
    if (event.source == CalEvent::Source::google && event.account && event.googleEventID) {
        const auto account = googleAccount(*event.account);
        if (GoogleSession* session = sessionOf(account)) {
            const std::optional<QString> failure = co_await failureOf(
                GoogleCalendar::respond(*session, event.calendarID, *event.googleEventID, response));
            if (failure)
                co_return AnswerResult{AnswerResult::Kind::failed, *failure};
            QHash<QString, QString> answers = answered_;
            answers.insert(event.id, response);
            setAnswered(answers);
            co_return AnswerResult{AnswerResult::Kind::sent, {}};
        }
    }
    sources_.showSystem(std::nullopt);
    co_return AnswerResult{AnswerResult::Kind::handedOff, AppleCalendar::answerHandOff};
}

void Store::join(const CalEvent& event)
{
    const std::optional<MeetingLink> link = JoinEngine::link(event);
    if (!link)
        return;
    JoinEngine::open(*link, event.account);
    setJoined(joined_ | QSet<QString>{event.id});
}

bool Store::canEdit(const CalEvent& event)
{
    if (event.source == CalEvent::Source::google)
        return event.googleEventID && googleSession(event) != nullptr;
    return sources_.systemCanEdit(event);
}

std::optional<QString> Store::moveBlocker(const CalEvent& event)
{
    if (event.isAllDay)
        return QStringLiteral("Move all-day events in Calendar.");
    if (!canEdit(event))
        return event.calendarName + QStringLiteral(" can't be changed from here.");
    if (!event.others().isEmpty() && !event.organizerSelf)
        return QStringLiteral("Only the organizer can move ") + event.title + QStringLiteral(".");
    return std::nullopt;
}

void Store::openElsewhere(const CalEvent& event)
{
    if (event.source == CalEvent::Source::apple) {
        if (const std::optional<QUrl> link = sources_.systemLink(event)) {
            sources_.showSystem(link);
            return;
        }
    }
    // A web link comes from event data: only a web address is opened, never a file or program.
    if (event.webLink) {
        const QUrl url(*event.webLink, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative() && DesktopOpener::openLink(url))
            return;
    }
    sources_.showSystem(std::nullopt);
}
