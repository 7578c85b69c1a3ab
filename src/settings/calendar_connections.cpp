/*
 * Carries out the user's steps for connecting calendars and reports how they ended. Each step
 * changes the settings, accounts or sign-in marks first and refreshes the store afterwards, so the
 * refresh works from the new state. A failed Google sign-in stops before that and returns a
 * sentence for the user.
 */
#include "settings/calendar_connections.h"

#include "base/defaults.h"
#include "shell/calendar_folder.h"
#include "sources/google_accounts.h"
#include "sources/google_oauth.h"
#include "store/store.h"

#include <QDir>

namespace {

// The path as the user knows it, the home folder written "~".
QString shortPath(const QString& path)
{
    const QString home = QDir::homePath();
    // The slash keeps a sibling folder from matching: with home "/home/me", "/home/me/cal" becomes
    // "~/cal" but "/home/me2" stays whole.
    if (path == home || path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace

// Parts holds references, and the coroutines use them after waiting, so this object and what it
// refers to must outlive any running action.
CalendarConnections::CalendarConnections(Parts parts) : parts_(std::move(parts)) {}

CalendarConnections::Folder CalendarConnections::folder() const
{
    const QString root = parts_.sources.systemFolder();
    return {parts_.sources.systemAccess(), root, CalendarStore::accessProblem(root)};
}

QString CalendarConnections::explanation(const Folder& folder)
{
    using Problem = CalendarStore::AccessProblem;
    const QString path = shortPath(folder.root);
    // Full access overrides any problem found, and a missing folder gets the ordinary explanation.
    switch (folder.access == StoreSources::SystemAccess::full ? Problem::None : folder.problem) {
    case Problem::None:
    case Problem::Missing:
        break;
    case Problem::Unreadable:
        return path + QStringLiteral(" can't be read by Kelvoy.");
    case Problem::NotAFolder:
        return path + QStringLiteral(" is not a folder.");
    case Problem::SystemFolder:
        return path + QStringLiteral(" is outside your files.");
    }
    return QStringLiteral("Google, Nextcloud and any CalDAV account synced into ") + path + QLatin1Char('.');
}

QCoro::Task<> CalendarConnections::allow()
{
    co_await parts_.requestAccess();
}

QCoro::Task<> CalendarConnections::choose(QString root)
{
    // Written first, so that the access read next and the refresh after it follow the new choice.
    parts_.defaults.setValue(CalendarStore::rootKey, root);
    parts_.store.setSystemAccess(parts_.sources.systemFullAccess());
    co_await parts_.store.refresh();
}

void CalendarConnections::showFolder() const
{
    CalendarFolder::show(parts_.sources.systemFolder());
}

QCoro::Task<CalendarConnections::SignIn> CalendarConnections::signIn()
{
    SignIn result;
    std::exception_ptr error;
    try {
        const GoogleTokens tokens = co_await parts_.oauth.signIn();
        result.email = tokens.email;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        result.problem = Store::sentence(error);
        co_return result;
    }
    if (result.email)
        unmark(*result.email);
    co_await parts_.store.refresh();
    co_return result;
}

void CalendarConnections::unmark(const QString& email)
{
    QSet<QString> marked = parts_.store.needsSignIn();
    // Stores the set only if the account was in it, which avoids a needless change.
    if (marked.remove(email))
        parts_.store.setNeedsSignIn(marked);
}

QCoro::Task<> CalendarConnections::remove(QString email)
{
    parts_.accounts.remove(email);
    unmark(email);
    co_await parts_.store.refresh();
}
