/*
 * Any event on the file or its folder restarts one 100 ms timer; when it runs out, the watches are
 * set again and `changed` is emitted.
 */
#include "base/file_watch.h"

#include <QFileInfo>

FileWatch::FileWatch(QString path, QObject* parent) : QObject(parent), path_(std::move(path))
{
    settle_.setSingleShot(true);
    settle_.setInterval(100);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // Done before the signal, so a write made while listeners react is already watched.
        rewatch();
        Q_EMIT changed();
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
    rewatch();
}

void FileWatch::rewatch()
{
    // A watch follows a file's old copy after a rename over it, so each watch is set afresh.
    if (const QStringList watched = watcher_.files() + watcher_.directories(); !watched.isEmpty())
        watcher_.removePaths(watched);
    const QFileInfo file(path_);
    const QString folder = nearestFolder(file.absolutePath());
    watcher_.addPath(folder);
    // A file can exist only when its own folder does, so an ancestor is watched alone.
    if (folder == file.absolutePath() && file.exists())
        watcher_.addPath(path_);
}

QString FileWatch::nearestFolder(const QString& path)
{
    QString folder = QFileInfo(path).absoluteFilePath();
    // The root is its own parent, so the climb has to end there.
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/"))
        folder = QFileInfo(folder).absolutePath();
    return folder;
}
