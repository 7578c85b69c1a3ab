/*
 * Answers the store's questions from two sides: the calendar folder, through one `SystemCalendar`,
 * and the stored Google accounts, through short-lived `LiveAccount` objects. Google requests pass
 * through `answerOf`, which turns an exception into a `Failure` value, whereas errors from writing
 * to the calendar folder reach the caller as exceptions. The accounts, the folder's store and the
 * wake watcher report back through signals set up in the constructor. All accounts share one
 * `GoogleOAuth`, but each has its own session, which lasts as long as the account object.
 */
#include "sources/live_store_sources.h"

#include "base/defaults.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/wake/wake_watcher.h"
#include "sources/google_accounts.h"
#include "sources/google_calendar.h"
#include "sources/google_errors.h"
#include "sources/google_session.h"

#include <QHash>

namespace {

// The request's value, or its failure named as the store names failures.
template <typename T>
QCoro::Task<StoreSources::Answer<T>> answerOf(QCoro::Task<T> request)
{
    std::exception_ptr error;
    try {
        // An exception thrown inside the request's coroutine comes out at this `co_await`, so the
        // await has to stay within the `try`.
        co_return StoreSources::Answer<T>(co_await std::move(request));
    } catch (...) {
        error = std::current_exception();
    }
    co_return StoreSources::Failure{GoogleErrors::kind(error), GoogleErrors::signInExpired(error)};
}

// One stored account with its own request client, made for one fetch or one question.
class LiveAccount final : public StoreSources::GoogleAccount {
public:
    // The address is kept twice: `email_` can still say that there is none, while the session gets
    // an empty text in that case.
    LiveAccount(GoogleOAuth& oauth, const GoogleTokens& tokens)
        : email_(tokens.email), session_(oauth, tokens.email.value_or(QString()), tokens)
    {
    }

    [[nodiscard]] std::optional<QString> email() const override { return email_; }

    // The coroutine goes on using this object after it resumes, so the caller must hold the
    // account until the task is done. A failed listing leaves `listed_` as it was.
    QCoro::Task<StoreSources::Answer<QList<StoreSources::GoogleCalendarEntry>>> calendars() override
    {
        const auto listed = co_await answerOf(GoogleCalendar::calendars(session_));
        if (const auto* failure = std::get_if<StoreSources::Failure>(&listed))
            co_return *failure;
        QList<StoreSources::GoogleCalendarEntry> entries;
        for (const GoogleCalendar::Calendar& calendar : std::get<0>(listed)) {
            // The events' calendar name comes from the list, so the list is kept for them.
            listed_.insert(calendar.id, calendar);
            entries.append({calendar.id, calendar.name});
        }
        co_return entries;
    }

    QCoro::Task<StoreSources::Answer<QList<CalEvent>>> events(QString calendarID, Date from, Date to) override
    {
        // A calendar that `calendars()` has not listed on this same object goes by its id: "x"
        // gives a calendar with id "x" and name "x". The value is a copy, so later changes to
        // `listed_` do not reach a running request.
        const GoogleCalendar::Calendar calendar = listed_.value(calendarID, {calendarID, calendarID, false});
        co_return co_await answerOf(GoogleCalendar::events(session_, calendar, from, to));
    }

    QCoro::Task<StoreSources::Answer<std::optional<Date>>> start(QString calendarID, QString eventID) override
    {
        co_return co_await answerOf(GoogleCalendar::start(session_, calendarID, eventID));
    }

    GoogleSession* session() override { return &session_; }

private:
    std::optional<QString> email_;
    GoogleSession session_;
    // Filled by `calendars()` and read by `events()`, by calendar id.
    QHash<QString, GoogleCalendar::Calendar> listed_;
};

} // namespace

// Members are built in the header's order, so `network_` exists before `oauth_` takes it. The own
// addresses are passed as a function, since accounts may still arrive after this point. Both that
// function and `accounts_` refer to the caller's object, which must outlive this one.
LiveStoreSources::LiveStoreSources(Defaults& defaults, GoogleAccounts& accounts,
                                   std::unique_ptr<WakeWatcher> wake, QObject* parent)
    : StoreSources(parent),
      accounts_(accounts),
      oauth_(accounts, defaults, network_, {}),
      system_(defaults, [&accounts] { return accounts.knownEmails(); }),
      wake_(std::move(wake))
{
    // The accounts are never waited for: those the keychain gives late join through a refresh.
    accounts_.onFound = [this] { Q_EMIT systemChanged(); };
    connect(&system_.store(), &CalendarStore::changed, this, &StoreSources::systemChanged);
    if (wake_)
        connect(wake_.get(), &WakeWatcher::woke, this, &StoreSources::woke);
}

LiveStoreSources::~LiveStoreSources()
{
    // The hook captures `this`; left in place, an account found later would call into a destroyed
    // object.
    accounts_.onFound = nullptr;
}

LiveStoreSources& LiveStoreSources::shared()
{
    // Made on the first call and never deleted, so its destructor does not run at exit. As a
    // QObject it belongs to the thread that makes that first call.
    static auto* sources =
        new LiveStoreSources(Defaults::standard(), GoogleAccounts::shared(), std::make_unique<WakeWatcher>());
    return *sources;
}

StoreSources::SystemAccess LiveStoreSources::systemAccess() const
{
    // There is no `default`, so a compiler can warn when a new state is not handled; a value
    // outside the enum falls through to `denied`.
    switch (system_.store().rootAccess()) {
    case CalendarStore::RootAccess::NoRoot: return SystemAccess::notDetermined;
    case CalendarStore::RootAccess::Restricted: return SystemAccess::restricted;
    case CalendarStore::RootAccess::Unreadable: return SystemAccess::denied;
    case CalendarStore::RootAccess::Readable: return SystemAccess::full;
    }
    return SystemAccess::denied;
}

bool LiveStoreSources::requestSystemAccess()
{
    return system_.store().requestAccess();
}

QString LiveStoreSources::systemFolder() const
{
    return system_.store().root();
}

StoreSources::SystemRead LiveStoreSources::readSystem(Date from, Date to) const
{
    return system_.read(from, to);
}

bool LiveStoreSources::systemHolds(const QString& uid) const
{
    return !system_.store().eventsWithUid(uid).empty();
}

QList<std::shared_ptr<StoreSources::GoogleAccount>> LiveStoreSources::googleAccounts()
{
    QList<std::shared_ptr<GoogleAccount>> made;
    // Each call makes new accounts with an empty calendar list, so `calendars()` and `events()`
    // must be called on the same object for events to get their calendar's name.
    for (const GoogleTokens& tokens : accounts_.known())
        made.append(std::make_shared<LiveAccount>(oauth_, tokens));
    return made;
}

QStringList LiveStoreSources::googleEmails()
{
    return accounts_.knownEmails();
}

void LiveStoreSources::systemAdd(const QString& title, Date start, Date end, const std::optional<QString>& location)
{
    system_.add(title, start, end, location);
}

void LiveStoreSources::systemUpdate(const CalEvent& event, const QString& title, Date start, Date end, bool future)
{
    system_.update(event, title, start, end, future);
}

void LiveStoreSources::systemRemove(const CalEvent& event, bool future)
{
    system_.remove(event, future);
}

void LiveStoreSources::systemDuplicate(const CalEvent& event, Date start, Date end)
{
    system_.duplicate(event, start, end);
}

bool LiveStoreSources::systemCanEdit(const CalEvent& event) const
{
    return system_.canEdit(event);
}

std::optional<QUrl> LiveStoreSources::systemLink(const CalEvent& event) const
{
    return system_.link(event);
}

void LiveStoreSources::showSystem(const std::optional<QUrl>& place)
{
    // Only the calendar folders themselves are shown here, never a link from event data.
    const QUrl folder = place.value_or(system_.home());
    // `toLocalFile()` gives an empty text for a URL that is not a file URL, so a web address does
    // not get to the opener as such.
    DesktopOpener::openFolder(folder.toLocalFile());
}
