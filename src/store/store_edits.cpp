// The user's changes to calendars: each goes to the event's own source, is recorded where the
// change watch must not report it back, and is followed by a refresh once it succeeded.
#include "store/store.h"

#include "base/kelvoy_error.h"
#include "core/join_engine.h"
#include "platform/desktop/desktop_opener.h"
#include "sources/system_calendar.h"
#include "sources/google_calendar.h"
#include "sources/google_session.h"

namespace {

// The fixed sentences the edits below hand back when there is no described error to quote.
const QString notConnected = QStringLiteral("That account isn't connected.");
const QString connectFirst = QStringLiteral("Connect a calendar first.");
const QString notTaken = QStringLiteral("Couldn't save the change to the calendar.");

// The sentence of a write that failed, or nothing when it went through.
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<> write)
{
    // The write's exception comes out at the co_await, so that is what has to sit inside the try.
    // Turned into a value here, it lets each caller treat a failed write as an ordinary result.
    try {
        co_await std::move(write);
    } catch (...) {
        co_return std::optional<QString>(Store::sentence(std::current_exception()));
    }
    co_return std::optional<QString>();
}

// The counterpart of failureOf for the system source, whose calls are plain functions: write runs
// to its end before this returns, so lambdas that capture by reference are fine here.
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

// Null both for no account and for an account without a session. The pointer is borrowed, so
// callers keep the shared pointer in a local until their awaited call is over.
GoogleSession* sessionOf(const std::shared_ptr<StoreSources::GoogleAccount>& account)
{
    return account ? account->session() : nullptr;
}

bool repeats(const CalEvent& event)
{
    // An unset flag counts as not repeating.
    return event->repeats.value_or(false);
}

} // namespace

// Needs a non-null pointer, as rethrowing a null one is undefined. A DescribedError keeps its own
// words; whatever else was thrown becomes the general sentence.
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
    // The held weeks are reloaded only after the refresh has ended, and an edit's own task ends
    // after both.
    co_await refresh();
    reloadHeldWeeks();
}

// Writes to the first Google account if there is one, otherwise to the system calendar. A first
// account without a session ends the call; neither a second account nor the system calendar is
// tried. Failures are thrown here, while update, remove and duplicate return them.
QCoro::Task<> Store::add(QString title, Date start, Date end, std::optional<QString> location)
{
    std::optional<QString> failure;
    const QList<std::shared_ptr<StoreSources::GoogleAccount>> accounts = sources_.googleAccounts();
    if (!accounts.isEmpty()) {
        GoogleSession* session = accounts.first()->session();
        if (!session)
            throw KelvoyError(notConnected);
        // Named rather than temporaries in the awaited call, which GCC 12 destroys twice.
        GoogleCalendar::Draft draft{title, start, end, location, std::nullopt};
        QString primary = QStringLiteral("primary");
        failure = co_await failureOf(GoogleCalendar::insert(*session, std::move(primary), std::move(draft)));
    } else if (systemAccess_) {
        failure = systemFailure([&] { sources_.systemAdd(title, start, end, location); });
    } else {
        failure = connectFirst;
    }
    // Thrown before finishEdit, so a failed write causes no refresh.
    if (failure)
        throw KelvoyError(*failure);
    co_await finishEdit();
}

// Returns nothing on success, otherwise the sentence to show. tellGuests reaches only the Google
// source and future only the system one.
QCoro::Task<std::optional<QString>> Store::update(CalEvent event, QString title, Date start, Date end,
                                                  bool tellGuests, bool future)
{
    // Comes before the write: while a Google write is awaited, a refresh can run and already bring
    // the change back.
    own(event);
    std::optional<QString> failure;
    if (event->source == CalEvent::Source::system) {
        // With future set on an event that doesn't repeat, the source is passed false.
        failure = systemFailure([&] { sources_.systemUpdate(event, title, start, end, future && repeats(event)); });
    } else {
        const auto account = googleSession(event);
        GoogleSession* session = sessionOf(account);
        if (!session || !event->googleEventID)
            co_return std::optional<QString>(notConnected);
        failure = co_await failureOf(GoogleCalendar::patch(*session, event->calendarID, *event->googleEventID, title,
                                                           start, end, tellGuests));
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
    if (event->source == CalEvent::Source::system) {
        failure = systemFailure([&] { sources_.systemRemove(event, future && repeats(event)); });
    } else {
        const auto account = googleSession(event);
        GoogleSession* session = sessionOf(account);
        if (!session || !event->googleEventID)
            co_return std::optional<QString>(notConnected);
        failure = co_await failureOf(GoogleCalendar::remove(*session, event->calendarID, *event->googleEventID));
    }
    if (failure)
        co_return std::optional<QString>(failure);
    co_await finishEdit();
    co_return std::optional<QString>();
}

// The copy goes into the calendar of the event it is taken from. For Google it is a new insert, so
// only a session is needed, not the event's Google id, and the draft carries just title, times,
// location and notes.
QCoro::Task<std::optional<QString>> Store::duplicate(CalEvent event, Date start, Date end)
{
    std::optional<QString> failure;
    if (event->source == CalEvent::Source::system) {
        failure = systemFailure([&] { sources_.systemDuplicate(event, start, end); });
    } else {
        const auto account = googleSession(event);
        GoogleSession* session = sessionOf(account);
        if (!session)
            co_return std::optional<QString>(notConnected);
        GoogleCalendar::Draft draft{event->title, start, end, event->location, event->notes};
        failure = co_await failureOf(GoogleCalendar::insert(*session, event->calendarID, std::move(draft)));
    }
    if (failure)
        co_return std::optional<QString>(failure);
    co_await finishEdit();
    co_return std::optional<QString>();
}

// A Google event with an account, an id and a session gets its answer sent, and a failure there is
// reported as failed. Everything else, including a Google event whose session is gone, is handed
// off to the system calendar.
QCoro::Task<Store::AnswerResult> Store::answer(CalEvent event, QString response)
{
    // An answer changes no event here, so no refresh follows it.
    if (event->source == CalEvent::Source::google && event->account && event->googleEventID) {
        const auto account = googleAccount(*event->account);
        if (GoogleSession* session = sessionOf(account)) {
            const std::optional<QString> failure = co_await failureOf(
                GoogleCalendar::respond(*session, event->calendarID, *event->googleEventID, response));
            if (failure)
                co_return AnswerResult{AnswerResult::Kind::failed, *failure};
            // Copied after the await, so answers recorded while this one was under way are kept. A
            // second answer to the same event replaces the first.
            QHash<QString, QString> answers = answered_;
            answers.insert(event->id, response);
            setAnswered(answers);
            co_return AnswerResult{AnswerResult::Kind::sent, {}};
        }
    }
    sources_.showSystem(std::nullopt);
    co_return AnswerResult{AnswerResult::Kind::handedOff, SystemCalendar::answerHandOff};
}

void Store::join(const CalEvent& event)
{
    const std::optional<MeetingLink> link = JoinEngine::link(event);
    if (!link)
        return;
    JoinEngine::open(*link, event->account);
    // A set, so joining twice leaves one entry; advance empties it when the day changes.
    setJoined(joined_ | QSet<QString>{event->id});
}

bool Store::canEdit(const CalEvent& event)
{
    // The id is asked for because update and remove turn down a Google event without one.
    if (event->source == CalEvent::Source::google)
        return event->googleEventID && googleSession(event) != nullptr;
    return sources_.systemCanEdit(event);
}

// Nothing means the event may be moved. The first reason that applies wins: an all-day event in a
// read-only calendar gets the all-day sentence.
std::optional<QString> Store::moveBlocker(const CalEvent& event)
{
    if (event->isAllDay)
        return QStringLiteral("Move all-day events in Calendar.");
    if (!canEdit(event))
        return event->calendarName + QStringLiteral(" can't be changed from here.");
    // An event without other people passes even if organizerSelf is false.
    if (!event.others().isEmpty() && !event->organizerSelf)
        return QStringLiteral("Only the organizer can move ") + event->title + QStringLiteral(".");
    return std::nullopt;
}

// Tries the system calendar's link, then the web link, and at last shows the system calendar
// without a link.
void Store::openElsewhere(const CalEvent& event)
{
    if (event->source == CalEvent::Source::system) {
        if (const std::optional<QUrl> link = sources_.systemLink(event)) {
            sources_.showSystem(link);
            return;
        }
    }
    // A web link comes from event data: only a web address is opened, never a file or program.
    if (event->webLink) {
        // Strict mode makes a malformed address invalid instead of repairing it. A relative one
        // such as "page/1" has no scheme and is refused; if openLink returns false, the system
        // calendar is shown instead.
        const QUrl url(*event->webLink, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative() && DesktopOpener::openLink(url))
            return;
    }
    sources_.showSystem(std::nullopt);
}
