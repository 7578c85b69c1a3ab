/*
 * Puts the system calendar and the Google accounts behind the one interface the store reads from.
 * System calls are passed straight on to `apple_`, while Google requests run as coroutines on an
 * account object that holds its own session. Exceptions from those requests end here: each becomes
 * a failure inside the answer. Late accounts and changes in the system calendar both surface as
 * `systemChanged`, waking as `woke`.
 */
#include "store/live_store_sources.h"

#include "base/defaults.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/wake/wake_watcher.h"
#include "sources/google_accounts.h"
#include "sources/google_calendar.h"
#include "sources/google_errors.h"
#include "sources/google_session.h"
#include "store/store.h"

#include <QHash>

namespace {

// Rethrows the error only to learn its type; other types are swallowed here because `Store::kind`
// sorts the same error afterwards. The pointer must hold an exception, since rethrowing a null one
// is undefined.
StoreSources::Failure failure(const std::exception_ptr& error)
{
    bool expired = false;
    try {
        std::rethrow_exception(error);
    } catch (const GoogleSignInExpired&) {
        expired = true;
    } catch (...) {
    }
    return {Store::kind(error), expired};
}

// One stored account with its own request client, made for one fetch or one question.
class LiveAccount final : public StoreSources::GoogleAccount {
public:
    LiveAccount(GoogleOAuth& oauth, const GoogleTokens& tokens)
        : email_(tokens.email), session_(oauth, tokens.email.value_or(QString()), tokens)
    {
    }

    [[nodiscard]] std::optional<QString> email() const override { return email_; }

    // The list is remembered only after a successful request, so a failed one leaves the names
    // from an earlier call in place.
    QCoro::Task<StoreSources::Answer<QList<StoreSources::GoogleCalendarEntry>>> calendars() override
    {
        std::exception_ptr error;
        QList<GoogleCalendar::Calendar> listed;
        try {
            listed = co_await GoogleCalendar::calendars(session_);
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            co_return failure(error);
        QList<StoreSources::GoogleCalendarEntry> entries;
        for (const GoogleCalendar::Calendar& calendar : listed) {
            // The events' calendar name comes from the list, so the list is kept for them.
            listed_.insert(calendar.id, calendar);
            entries.append({calendar.id, calendar.name});
        }
        co_return entries;
    }

    // The id comes by value because the coroutine outlives the call's arguments: a reference could
    // dangle once the request suspends.
    QCoro::Task<StoreSources::Answer<QList<CalEvent>>> events(QString calendarID, Date from, Date to) override
    {
        // For a calendar not listed before on this object, the id doubles as its name, so
        // `calendars` has to finish first if the events are to carry the real name.
        const GoogleCalendar::Calendar calendar = listed_.value(calendarID, {calendarID, calendarID, false});
        std::exception_ptr error;
        QList<CalEvent> read;
        try {
            read = co_await GoogleCalendar::events(session_, calendar, from, to);
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            co_return failure(error);
        co_return read;
    }

    // Tells two outcomes apart: a failed request gives a failure, while a request that succeeds
    // without finding a start gives an empty date.
    QCoro::Task<StoreSources::Answer<std::optional<Date>>> start(QString calendarID, QString eventID) override
    {
        std::exception_ptr error;
        std::optional<Date> found;
        try {
            found = co_await GoogleCalendar::start(session_, calendarID, eventID);
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            co_return failure(error);
        co_return found;
    }

    // Still owned by the account, so the pointer must not be used after the account is gone.
    GoogleSession* session() override { return &session_; }

private:
    std::optional<QString> email_;
    GoogleSession session_;
    QHash<QString, GoogleCalendar::Calendar> listed_;
};

} // namespace

LiveStoreSources::LiveStoreSources(Defaults& defaults, GoogleAccounts& accounts,
                                   std::unique_ptr<WakeWatcher> wake, QObject* parent)
    : StoreSources(parent),
      accounts_(accounts),
      oauth_(accounts, defaults, network_, {}),
      apple_(defaults, [&accounts] { return accounts.knownEmails(); }),
      wake_(std::move(wake))
{
    // The accounts are never waited for: those the keychain gives late join through a refresh.
    accounts_.onFound = [this] { Q_EMIT systemChanged(); };
    connect(&apple_.store(), &CalendarStore::changed, this, &StoreSources::systemChanged);
    // Without a watcher everything else works, but `woke` is not sent from here.
    if (wake_)
        connect(wake_.get(), &WakeWatcher::woke, this, &StoreSources::woke);
}

LiveStoreSources::~LiveStoreSources()
{
    // The callback captures `this`, and the accounts are only referenced, so they may live on;
    // left set, it would emit from a destroyed object.
    accounts_.onFound = nullptr;
}

LiveStoreSources& LiveStoreSources::shared()
{
    // Created on first use and never deleted, so it lasts until the process ends and its
    // destructor does not run at exit.
    static auto* sources =
        new LiveStoreSources(Defaults::standard(), GoogleAccounts::shared(), std::make_unique<WakeWatcher>());
    return *sources;
}

bool LiveStoreSources::systemFullAccess() const
{
    return apple_.store().authorizationStatus() == CalendarStore::AuthorizationStatus::FullAccess;
}

StoreSources::SystemRead LiveStoreSources::readSystem(Date from, Date to) const
{
    SystemRead read;
    // Without full access the calendar list stays empty, yet the events are still asked for below;
    // what comes back then is up to `apple_`.
    if (systemFullAccess()) {
        for (const StoreCalendar& calendar : apple_.store().calendars())
            read.calendars.append({calendar.calendarIdentifier, calendar.title, calendar.source.title});
    }
    read.events = apple_.events(from, to);
    return read;
}

bool LiveStoreSources::systemHolds(const QString& uid) const
{
    return !apple_.store().calendarItems(uid).empty();
}

// Makes new objects at each call, and the names learned by `calendars` live in the object. Listing
// and then reading events must therefore use the same one.
QList<std::shared_ptr<StoreSources::GoogleAccount>> LiveStoreSources::googleAccounts()
{
    QList<std::shared_ptr<GoogleAccount>> made;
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
    apple_.add(title, start, end, location);
}

void LiveStoreSources::systemUpdate(const CalEvent& event, const QString& title, Date start, Date end, bool future)
{
    apple_.update(event, title, start, end, future);
}

void LiveStoreSources::systemRemove(const CalEvent& event, bool future)
{
    apple_.remove(event, future);
}

void LiveStoreSources::systemDuplicate(const CalEvent& event, Date start, Date end)
{
    apple_.duplicate(event, start, end);
}

bool LiveStoreSources::systemCanEdit(const CalEvent& event) const
{
    // An event that is no longer found counts as not editable.
    const auto stored = apple_.find(event);
    return stored && stored->calendar.allowsContentModifications;
}

std::optional<QUrl> LiveStoreSources::systemLink(const CalEvent& event) const
{
    return apple_.link(event);
}

void LiveStoreSources::showSystem(const std::optional<QUrl>& place)
{
    // Only the calendar folders themselves are shown here, never a link from event data.
    const QUrl folder = place.value_or(apple_.home());
    // `toLocalFile` gives an empty path for a URL that is not a local file, so a web address is
    // not passed on.
    DesktopOpener::openFolder(folder.toLocalFile());
}
