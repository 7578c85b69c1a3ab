/*
 * Passes links to the installed handler or to `xdg-open`, and asks `xdg-mime` which application
 * takes a scheme. `open` checks `isAllowed` first, so a refused link reaches neither. The handler
 * is shared state, read and replaced under `handlerMutex`.
 */
#include "core/link_opener.h"

#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

QMutex handlerMutex;

LinkOpener::Handler& installedHandler()
{
    static LinkOpener::Handler handler;
    return handler;
}

void openWithDesktop(const QUrl& url)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

} // namespace

namespace LinkOpener {

bool isAllowed(const QUrl& url)
{
    static const QStringList schemes{"http", "https", "tel", "sip", "zoommtg", "msteams", "slack", "jitsi-meet"};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

bool open(const QUrl& url)
{
    if (!isAllowed(url))
        return false;
    // Copied under the lock and called after its release, so a handler may itself call `open` or
    // `setHandler` without a deadlock.
    Handler handler;
    {
        QMutexLocker lock(&handlerMutex);
        handler = installedHandler();
    }
    if (handler)
        handler(url);
    else
        openWithDesktop(url);
    return true;
}

void setHandler(Handler handler)
{
    QMutexLocker lock(&handlerMutex);
    installedHandler() = std::move(handler);
}

std::optional<QString> defaultApplication(const QString& scheme)
{
    // Lower case only: "SIP" gives none.
    static const QRegularExpression validScheme(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    if (!validScheme.match(scheme).hasMatch())
        return std::nullopt;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    // Blocks the caller for up to three seconds. It is also false when the program cannot start.
    // After a kill, the second wait lets the process end before `query` is destroyed.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return std::nullopt;
    const QString application = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (application.isEmpty())
        return std::nullopt;
    return application;
}

} // namespace LinkOpener
