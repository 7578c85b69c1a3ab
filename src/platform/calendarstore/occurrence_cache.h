#pragma once

#include "base/date.h"
#include "base/saved_file.h"
#include "platform/calendarstore/contents_file.h"
#include "platform/calendarstore/file_reads.h"
#include "platform/calendarstore/ics_reader.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What each .ics file holds, converted, for every store in the process: parsing is what reading
// a calendar costs, and between two reads almost no file changes. A file's entry holds while
// its size, modification time and inode stay the same and the local zone is unchanged; a
// folder's list of files holds while the folder itself is unchanged. Folders are also watched
// (inotify): while nothing at all happened in one since it was last gone through, its files
// are served without looking at each of them again.
//
// Between reads each folder's entries stay encoded, as its part of the disk file, and deflated:
// a small fraction of the memory the converted events take. A read inflates the part and decodes
// the contents it serves, on a few threads, and they go with its result.
//
// With a file to keep them in, the contents also outlive the process: they are read from it at
// the first use and written back on a thread of the cache's own after each change, from the
// parts the folders hold, so a folder's part is encoded again only where its files changed.
class OccurrenceCache final {
public:
    using Contents = ContentsFile::Contents;

    struct File {
        QString name;
        Contents contents;
    };

    static OccurrenceCache& shared();

    // The .ics files of a calendar folder in name order, each with its contents for the
    // window (a file without a series serves every window). Files that changed or are new
    // are read now; one that cannot be read or parsed holds nothing, and what a file lost is
    // written to Kelvoy's log once per change of the file. A file whose read takes too long is
    // left out (see FileReads) until its read ends.
    std::vector<File> folder(const QString& path, Date from, Date to, const QTimeZone& local);
    // Calls `told`, on any thread, whenever a file left out for a late read has been read, so
    // that its owner reads again, until `forget` is called with the same owner.
    void whenLate(const void* owner, std::function<void()> told);
    void forget(const void* owner);
    // Drops everything kept in memory, to give it back; what is kept on disk is read again at
    // the next use.
    void clear();
    // Keeps the contents in this file from now on, or in none when the path is empty.
    void keepOnDisk(const QString& path);
    // Begins reading the disk file on the cache's own thread, so the first use finds its contents read.
    void readDiskAhead();
    // Waits until what changed is on disk.
    void waitForDisk();

private:
    OccurrenceCache();

    using Stamp = ContentsFile::Stamp;
    // Where a listed file's entry lies in its folder's part; none while its size is 0.
    struct Slot {
        Stamp stamp;
        qsizetype at = 0;
        qsizetype size = 0;
    };
    struct Folder {
        Stamp stamp;
        QByteArray zone;
        // The names of its .ics files in name order, as UTF-8 each ended by "/", which no name
        // holds: a tenth of the memory of a list of texts.
        QByteArray listing;
        std::vector<Slot> slots; // one per name
        // Its part of the disk file, always current, deflated: the entries of its files.
        QByteArray packed;
        int watch = -1;
        // Watched, gone through whole, and nothing happened in it since. A read that is still
        // going through it leaves it touched, so another read meanwhile looks for itself.
        bool untouched = false;
        quint64 news = 0; // what the watch told of it so far
        void touched()
        {
            untouched = false;
            ++news;
        }
        [[nodiscard]] bool holdsEntries() const
        {
            return std::any_of(slots.begin(), slots.end(), [](const Slot& slot) { return slot.size > 0; });
        }
    };
    // What a read decodes from, taken under the lock: the part is shared, not copied.
    struct Kept {
        QStringList names;
        std::vector<Slot> slots;
        QByteArray packed;
    };

    // Marks the folders where something happened since the last look. With mutex_ held.
    void takeNews();
    // Watches a folder from now on; true when it is watched. With mutex_ held.
    bool watch(const QString& path, Folder& folder);
    // Marks a folder untouched after a read went through it whole, unless something happened in
    // it meanwhile.
    void goneThrough(const QString& path, bool watched, quint64 newsBefore);
    void keepLate(const QString& path, const QString& name, const Stamp& stamp, Date from, Date to,
                  const Contents& contents);
    // The folder's files from its part alone, when each has what the window needs.
    static std::optional<std::vector<File>> remembered(const Kept& kept, Date from, Date to);
    // The contents kept for each of `names` whose entry has its stamp in `stamps` (every entry
    // without them) and the window, decoded side by side; null for the others.
    static std::vector<Contents> decoded(const Kept& kept, const QStringList& names, const std::vector<Stamp>* stamps,
                                         Date from, Date to);

    QStringList namesIn(const QString& path, const Stamp& stamp, const QByteArray& zone);
    std::vector<Contents> cached(const QString& path, const QStringList& names, const std::vector<Stamp>& stamps,
                                 Date from, Date to);
    void keep(const QString& path, const QStringList& names, const std::vector<Stamp>& stamps, Date from, Date to,
              const std::vector<std::pair<qsizetype, Contents>>& fresh);
    // Makes the folder's part again for its slots: the records in `made` (by name, empty where
    // none) replace the entries, the others go in as they are in `part`, its part as it was,
    // inflated. With mutex_ held.
    static void remake(const QString& path, Folder& folder, const QByteArray& part,
                       const std::vector<QByteArray>& made);

    // Reads the disk file into folders not read yet, once. With mutex_ held.
    void readDisk();
    // Has the disk file written again once the writer is free. With mutex_ held.
    void changedOnDisk();
    void writeDisk();

    QMutex mutex_;
    QHash<QString, Folder> folders_;
    QString diskPath_;
    SavedFile diskFile_{QStringLiteral("calendar cache")};
    bool diskRead_ = false;
    bool diskChanged_ = false;
    bool writing_ = false;
    // Reads the disk file ahead and writes it back. Not one of the workers: the read waits for
    // them, and on a machine with one processor they are a single thread.
    QThreadPool disk_;
    int notifier_ = -2; // the inotify descriptor; -2 before the first use, -1 without one
    QHash<int, QString> watched_;
    // Apart from mutex_, which the disk file's read holds while it decodes: a store made at
    // start would otherwise wait for the whole file before the application can go on.
    QMutex listening_;
    std::vector<std::pair<const void*, std::function<void()>>> listeners_;
    // Last, so that at the end its reads stop before what they report to goes.
    FileReads reads_{[this](const QString& path, const QString& name, const Stamp& stamp, Date from, Date to,
                            const Contents& contents) { keepLate(path, name, stamp, from, to, contents); }};
};
