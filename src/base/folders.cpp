/*
 * Builds Kelvoy's folder paths from the platform's generic data and config locations. The writable
 * ones go through one helper that ensures the folder before returning its path; the installed data
 * is only looked up.
 */
#include "base/folders.h"

#include "base/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

QString made(const QString& path)
{
    PrivateFiles::ensureFolder(path);
    return path;
}

QString dataHome()
{
    // The generic location carries no application name, so callers append theirs.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace

namespace Folders {

QString appSupport()
{
#ifdef KELVOY_DEBUG_BUILD
    return made(dataHome() + QStringLiteral("/Kelvoy Debug"));
#else
    return made(dataHome() + QStringLiteral("/Kelvoy"));
#endif
}

QString appGroup()
{
    return made(dataHome() + QStringLiteral("/Kelvoy/shared"));
}

QString config()
{
    return made(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/Kelvoy"));
}

QString installedData()
{
    // An installed program lives in <prefix>/bin and its data in <prefix>/share/kelvoy.
    const QString data = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("../share/kelvoy"));
    // canonicalPath resolves the ".." and any links: /usr/bin leads to /usr/share/kelvoy.
    return QDir(data).exists() ? QDir(data).canonicalPath() : QString();
}

} // namespace Folders
