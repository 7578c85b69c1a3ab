/*
 * Passes links and folders to the desktop through one internal function, which picks the installed
 * Hand or starts xdg-open. The public functions check their input before calling it, so a new kind
 * of opening needs its own check first. A true result means the request was handed over, not that
 * a program opened it.
 */
#include "platform/desktop/desktop_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Links are opened from the store's threads as well as the GUI's.
QMutex handMutex;
// Not owned: whoever installs a Hand keeps it alive until another, or null, replaces it.
DesktopOpener::Hand* installedHand = nullptr;

void hand(const QUrl& url)
{
    {
        // The lock is held while the Hand runs, so install waits for an opening in progress; a
        // Hand that called back into install or openLink would deadlock.
        QMutexLocker lock(&handMutex);
        if (installedHand) {
            installedHand->open(url);
            return;
        }
    }
    QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

} // namespace

namespace DesktopOpener {

bool isAllowed(const QUrl& url)
{
    static const QStringList schemes{"http", "https", "tel", "sip", "zoommtg", "msteams", "slack", "jitsi-meet", "kelvoy"};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

bool openLink(const QUrl& url)
{
    if (!isAllowed(url))
        return false;
    hand(url);
    return true;
}

bool openFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isAbsolute() || !folder.isDir())
        return false;
    hand(QUrl::fromLocalFile(QDir::cleanPath(folder.absoluteFilePath())));
    return true;
}

void install(Hand* hand)
{
    QMutexLocker lock(&handMutex);
    installedHand = hand;
}

std::optional<QString> defaultApplication(const QString& scheme)
{
    static const QRegularExpression validScheme(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    if (!validScheme.match(scheme).hasMatch())
        return std::nullopt;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    // Also false when xdg-mime could not be started. The caller may block for up to three seconds.
    if (!query.waitForFinished(3000)) {
        query.kill();
        // Reaps the killed process before its QProcess is destroyed.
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

} // namespace DesktopOpener
