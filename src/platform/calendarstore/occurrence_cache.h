#pragma once

#include "base/date.h"
#include "platform/calendarstore/ics_reader.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <vector>

// What each .ics file holds, converted, for every store in the process: parsing is what reading
// a calendar costs, and between two reads almost no file changes. A file's entry holds while
// its size, modification time and inode stay the same and the local zone is unchanged; a
// folder's list of files holds while the folder itself is unchanged. Folders are also watched
// (inotify): while nothing at all happened in one since it was last gone through, its files
// are served without looking at each of them again.
class OccurrenceCache final {
public:
    using Contents = std::shared_ptr<const IcsReader::Contents>;

    struct File {
        QString name;
        Contents contents;
    };

    static OccurrenceCache& shared();

    // The .ics files of a calendar folder in name order, each with its contents for the
    // window (a file without a series serves every window). Files that changed or are new
    // are read now; one that cannot be read or parsed holds nothing, and what a file lost is
    // written to Kelvoy's log once per change of the file.
    std::vector<File> folder(const QString& path, Date from, Date to, const QTimeZone& local);
    // Drops everything kept, to give the memory back.
    void clear();

private:
    struct Stamp {
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Window {
        Date from;
        Date to;
        Contents contents;
    };
    struct Entry {
        Stamp stamp;
        Contents fixed;               // a file without a series
        std::vector<Window> windows;  // a file with one: the last few windows read
    };
    struct Folder {
        Stamp stamp;
        QByteArray zone;
        QStringList names;
        QHash<QString, Entry> entries;
        int watch = -1;
        bool untouched = false; // watched, and nothing happened in it since the last pass
    };

    // Marks the folders where something happened since the last look. With mutex_ held.
    void takeNews();
    // Watches a folder from now on; true when it is watched. With mutex_ held.
    bool watch(const QString& path, Folder& folder);
    // The folder's files from memory alone, when each has what the window needs.
    std::optional<std::vector<File>> remembered(const Folder& folder, Date from, Date to) const;

    QStringList namesIn(const QString& path, const Stamp& stamp, const QByteArray& zone);
    std::vector<Contents> cached(const QString& path, const QStringList& names, const std::vector<Stamp>& stamps,
                                 Date from, Date to);
    void keep(const QString& path, const QStringList& names, const std::vector<Stamp>& stamps, Date from, Date to,
              const std::vector<std::pair<qsizetype, Contents>>& fresh);

    QMutex mutex_;
    QHash<QString, Folder> folders_;
    int notifier_ = -2; // the inotify descriptor; -2 before the first use, -1 without one
    QHash<int, QString> watched_;
};
