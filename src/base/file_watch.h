#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Tells when another program may have changed one file. Writers replace a file by renaming a
// new one over it, or rewrite it in place, so the watch covers the file and its folder, or the
// nearest folder above that exists while the folder does not exist yet. A burst of events (an
// editor's save, a rename's two steps) is told once, a moment after it ends.
class FileWatch final : public QObject {
    Q_OBJECT
public:
    explicit FileWatch(QString path, QObject* parent = nullptr);

    // The path itself when it is a folder, else the nearest folder above it that exists: the
    // one to watch for a path that is yet to be made.
    [[nodiscard]] static QString nearestFolder(const QString& path);

Q_SIGNALS:
    void changed();

private:
    void rewatch();

    QString path_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};
