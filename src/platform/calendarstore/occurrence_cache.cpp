#include "platform/calendarstore/occurrence_cache.h"

#include "base/log.h"
#include "base/mapped_file.h"
#include "base/saved_file.h"
#include "platform/calendarstore/vdir_layout.h"

#include <QFile>
#include <QThread>
#include <QtConcurrentMap>

#include <numeric>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads alternate between the refresh window and a few weeks; more is rarely worth keeping.
constexpr size_t windowsKept = 4;

template<typename Stamp>
Stamp stampOf(const struct stat& info)
{
    return Stamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 quint64(info.st_ino)};
}

// Looking at each file of a folder, and reading the disk file ahead, is shared by a few threads.
QThreadPool& workers()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::min(QThread::idealThreadCount(), 4));
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

} // namespace

OccurrenceCache& OccurrenceCache::shared()
{
    static OccurrenceCache cache;
    return cache;
}

std::vector<OccurrenceCache::File> OccurrenceCache::folder(const QString& path, Date from, Date to,
                                                           const QTimeZone& local)
{
    bool watched = false;
    quint64 newsBefore = 0;
    {
        QMutexLocker locker(&mutex_);
        readDisk();
        takeNews();
        Folder& known = folders_[path];
        if (known.untouched && known.zone == local.id()) {
            if (auto files = remembered(known, from, to))
                return std::move(*files);
        }
        // Watched from before the pass, so whatever happens during it counts as news.
        watched = watch(path, known);
        newsBefore = known.news;
    }
    std::vector<File> files;
    const int folder = open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return files;
    struct stat info {};
    if (fstat(folder, &info) != 0) {
        close(folder);
        return files;
    }
    const QByteArray zone = local.id();
    const QStringList names = namesIn(path, stampOf<Stamp>(info), zone);
    // Each file is looked at, even at a start that finds all of them on disk: a few threads share that too.
    std::vector<qsizetype> all(size_t(names.size()));
    std::iota(all.begin(), all.end(), 0);
    std::vector<Stamp> stamps(size_t(names.size()));
    std::vector<char> present(size_t(names.size()));
    QtConcurrent::blockingMap(&workers(), all, [&](qsizetype i) {
        struct stat file {};
        present[size_t(i)] = fstatat(folder, QFile::encodeName(names[i]).constData(), &file, 0) == 0;
        stamps[size_t(i)] = stampOf<Stamp>(file);
    });
    close(folder);
    std::vector<Contents> contents = cached(path, names, stamps, from, to);
    std::vector<qsizetype> unread;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (present[size_t(i)] && !contents[size_t(i)])
            unread.push_back(i);
    }
    std::vector<FileReads::File> toRead;
    for (qsizetype i : unread)
        toRead.push_back(FileReads::File{path, names[i], stamps[size_t(i)]});
    // A failure is kept like a success, so a broken file costs once per change; a file whose
    // read is late is kept when the read ends.
    const std::vector<Contents> read = reads_.read(toRead, from, to, local);
    std::vector<std::pair<qsizetype, Contents>> fresh;
    for (size_t j = 0; j < unread.size(); ++j) {
        contents[size_t(unread[j])] = read[j];
        if (read[j])
            fresh.emplace_back(unread[j], read[j]);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (present[size_t(i)] && contents[size_t(i)])
            files.push_back(File{names[i], contents[size_t(i)]});
    }
    keep(path, names, stamps, from, to, fresh);
    goneThrough(path, watched, newsBefore);
    return files;
}

void OccurrenceCache::keepLate(const QString& path, const QString& name, const Stamp& stamp, Date from, Date to,
                               const Contents& contents)
{
    keep(path, QStringList{name}, std::vector<Stamp>{stamp}, from, to, {{0, contents}});
    QMutexLocker locker(&listening_);
    for (const auto& [owner, told] : std::as_const(listeners_))
        told();
}

void OccurrenceCache::whenLate(const void* owner, std::function<void()> told)
{
    QMutexLocker locker(&listening_);
    listeners_.emplace_back(owner, std::move(told));
}

void OccurrenceCache::forget(const void* owner)
{
    QMutexLocker locker(&listening_);
    std::erase_if(listeners_, [&](const auto& listener) { return listener.first == owner; });
}

void OccurrenceCache::goneThrough(const QString& path, bool watched, quint64 newsBefore)
{
    QMutexLocker locker(&mutex_);
    takeNews();
    Folder& known = folders_[path];
    known.untouched = watched && known.news == newsBefore;
}

QStringList OccurrenceCache::namesIn(const QString& path, const Stamp& stamp, const QByteArray& zone)
{
    {
        QMutexLocker locker(&mutex_);
        const auto found = folders_.constFind(path);
        if (found != folders_.constEnd() && found->stamp == stamp && found->zone == zone)
            return found->names;
    }
    const QStringList names = VdirLayout::eventFiles(path);
    QMutexLocker locker(&mutex_);
    Folder& folder = folders_[path];
    if (folder.zone != zone && !folder.entries.isEmpty()) {
        folder.entries.clear(); // floating times and days now mean other moments
        changedOnDisk(folder);
    }
    folder.stamp = stamp;
    folder.zone = zone;
    folder.names = names;
    const QSet<QString> present(names.begin(), names.end());
    if (folder.entries.removeIf([&](const QHash<QString, Entry>::iterator& it) { return !present.contains(it.key()); }))
        changedOnDisk(folder);
    return names;
}

std::vector<OccurrenceCache::Contents> OccurrenceCache::cached(const QString& path, const QStringList& names,
                                                              const std::vector<Stamp>& stamps, Date from, Date to)
{
    std::vector<Contents> found(size_t(names.size()));
    QMutexLocker locker(&mutex_);
    const QHash<QString, Entry>& entries = folders_[path].entries;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto entry = entries.constFind(names[i]);
        if (entry == entries.constEnd() || !(entry->stamp == stamps[size_t(i)]))
            continue;
        if (entry->fixed) {
            found[size_t(i)] = entry->fixed;
            continue;
        }
        for (const Window& window : entry->windows) {
            if (window.from == from && window.to == to)
                found[size_t(i)] = window.contents;
        }
    }
    return found;
}

void OccurrenceCache::keep(const QString& path, const QStringList& names, const std::vector<Stamp>& stamps,
                           Date from, Date to, const std::vector<std::pair<qsizetype, Contents>>& fresh)
{
    if (fresh.empty())
        return;
    QStringList news;
    QMutexLocker locker(&mutex_);
    Folder& folder = folders_[path];
    QHash<QString, Entry>& entries = folder.entries;
    for (const auto& [index, contents] : fresh) {
        Entry& entry = entries[names[index]];
        if (!(entry.stamp == stamps[size_t(index)])) {
            // Told once per change of the file: a series read for another window says it again.
            entry = Entry{stamps[size_t(index)], nullptr, {}};
            for (const QString& problem : contents->problems)
                news.append(QStringLiteral("calendar file %1: %2").arg(path + u'/' + names[index], problem));
        }
        if (!contents->repeats) {
            entry.fixed = contents;
            continue;
        }
        entry.windows.insert(entry.windows.begin(), Window{from, to, contents});
        if (entry.windows.size() > windowsKept)
            entry.windows.pop_back();
    }
    changedOnDisk(folder);
    locker.unlock();
    for (const QString& line : std::as_const(news))
        Log::write(line);
}

void OccurrenceCache::takeNews()
{
    if (notifier_ < 0)
        return;
    alignas(inotify_event) char buffer[16384];
    ssize_t got = 0;
    while ((got = read(notifier_, buffer, sizeof buffer)) > 0) {
        for (const char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                for (Folder& folder : folders_)
                    folder.touched();
                continue;
            }
            const auto path = watched_.constFind(event->wd);
            if (path == watched_.constEnd())
                continue;
            Folder& folder = folders_[*path];
            folder.touched();
            if (event->mask & IN_IGNORED) {
                folder.watch = -1;
                watched_.erase(path);
            }
        }
    }
}

bool OccurrenceCache::watch(const QString& path, Folder& folder)
{
    if (notifier_ == -2)
        notifier_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifier_ < 0)
        return false;
    if (folder.watch >= 0)
        return true;
    constexpr uint32_t news = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM
        | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    folder.watch = inotify_add_watch(notifier_, QFile::encodeName(path).constData(), news);
    if (folder.watch < 0)
        return false;
    watched_.insert(folder.watch, path);
    return true;
}

std::optional<std::vector<OccurrenceCache::File>> OccurrenceCache::remembered(const Folder& folder, Date from,
                                                                              Date to) const
{
    std::vector<File> files;
    files.reserve(size_t(folder.names.size()));
    for (const QString& name : folder.names) {
        const auto entry = folder.entries.constFind(name);
        if (entry == folder.entries.constEnd())
            return std::nullopt;
        Contents contents = entry->fixed;
        for (const Window& window : entry->windows) {
            if (!contents && window.from == from && window.to == to)
                contents = window.contents;
        }
        if (!contents)
            return std::nullopt;
        files.push_back(File{name, std::move(contents)});
    }
    return files;
}

void OccurrenceCache::clear()
{
    QMutexLocker locker(&mutex_);
    folders_.clear();
    diskRead_ = false;
}

void OccurrenceCache::keepOnDisk(const QString& path)
{
    QMutexLocker locker(&mutex_);
    diskPath_ = path;
    diskRead_ = false;
}

void OccurrenceCache::readDiskAhead()
{
    workers().start([this] {
        QMutexLocker locker(&mutex_);
        readDisk();
    });
}

void OccurrenceCache::waitForDisk()
{
    writer_.waitForDone();
}

void OccurrenceCache::readDisk()
{
    if (diskRead_ || diskPath_.isEmpty())
        return;
    diskRead_ = true;
    const MappedFile file(diskPath_);
    if (!file.bytes())
        return;
    auto kept = ContentsFile::decode(*file.bytes());
    if (!kept) {
        // Rewritten whole after the next read of the files; until then it only costs time.
        Log::write(QStringLiteral("calendar cache %1 cannot be read, the calendar files are read anew").arg(diskPath_));
        return;
    }
    for (auto folder = kept->begin(); folder != kept->end(); ++folder) {
        Folder& known = folders_[folder.key()];
        if (!known.entries.isEmpty())
            continue; // read in this process already, so newer
        known.zone = folder->zone;
        known.entries = std::move(folder->entries);
        known.encoded = std::move(folder->encoded);
        known.changes = ++changes_;
        known.encodedAt = known.changes;
    }
}

void OccurrenceCache::changedOnDisk(Folder& folder)
{
    folder.changes = ++changes_;
    if (diskPath_.isEmpty())
        return;
    diskChanged_ = true;
    if (!std::exchange(writing_, true))
        writer_.start([this] { writeDisk(); });
}

void OccurrenceCache::writeDisk()
{
    QMutexLocker locker(&mutex_);
    while (std::exchange(diskChanged_, false) && !diskPath_.isEmpty()) {
        const QString path = diskPath_;
        // Only the folders that changed since their part was made are encoded again. They share
        // their entries with memory: the copy costs nothing, and the reads go on meanwhile.
        QList<QByteArray> parts;
        std::vector<std::tuple<QString, ContentsFile::Folder, quint64>> stale;
        for (auto folder = folders_.cbegin(); folder != folders_.cend(); ++folder) {
            if (folder->entries.isEmpty())
                continue;
            if (folder->encodedAt == folder->changes)
                parts.append(folder->encoded);
            else
                stale.emplace_back(folder.key(), ContentsFile::Folder{folder->zone, folder->entries, {}}, folder->changes);
        }
        locker.unlock();
        std::vector<QByteArray> made;
        for (const auto& [key, folder, changes] : stale)
            parts.append(made.emplace_back(ContentsFile::encodeFolder(key, folder)));
        const QByteArray bytes = ContentsFile::join(parts);
        parts.clear();
        locker.relock();
        for (size_t i = 0; i < stale.size(); ++i) {
            const auto& [key, folder, changes] = stale[i];
            const auto known = folders_.find(key);
            if (known != folders_.end() && known->changes == changes) {
                known->encoded = made[i];
                known->encodedAt = changes;
            }
        }
        stale.clear();
        locker.unlock();
        diskFile_.write(path, bytes);
        locker.relock();
    }
    writing_ = false;
}
