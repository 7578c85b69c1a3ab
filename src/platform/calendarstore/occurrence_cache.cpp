/*
 * Serves the converted contents of calendar folders with as little file work as the last look
 * allows. A read first tries the folder's packed entries alone, while inotify has told of nothing
 * since. Otherwise it lists the folder, compares the stamp of each file, has those without a
 * fitting entry read, and stores the results by making the folder's part again. Folders, slots and
 * the disk flags are shared under mutex_; a pass decodes and reads from copies taken under it, so
 * a folder is looked up again after each relock. A single writer task joins the parts into the
 * disk file.
 */
#include "platform/calendarstore/occurrence_cache.h"

#include "base/log.h"
#include "base/mapped_file.h"
#include "base/packing.h"
#include "base/saved_file.h"
#include "base/side_by_side.h"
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
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020. The cast comes
    // before the multiplication, so the product is computed in 64 bits.
    return Stamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 quint64(info.st_ino)};
}

// Looking at each file of a folder, decoding and encoding their contents, and packing the parts
// of the disk file are shared by a few threads.
QThreadPool& workers()
{
    static QThreadPool pool;
    // A static's initialiser runs once, even when several threads come here first, so the pool is
    // set up before anyone gets it.
    static const bool sized = [] {
        pool.setMaxThreadCount(std::min(QThread::idealThreadCount(), 4));
        SideBySide::endIdleThreadsSoon(pool);
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

QByteArray listingOf(const QStringList& names)
{
    // "a.ics" and "b.ics" become "a.ics/b.ics/". The closing slash after the last name matters,
    // since namesOf drops whatever follows the final one.
    QByteArray listing;
    for (const QString& name : names)
        listing += name.toUtf8() + '/';
    return listing;
}

QStringList namesOf(const QByteArray& listing)
{
    QStringList names;
    for (qsizetype at = 0, end = 0; (end = listing.indexOf('/', at)) >= 0; at = end + 1)
        names.append(QString::fromUtf8(listing.constData() + at, end - at));
    return names;
}

// Where a name is in a list in name order, or -1.
qsizetype placeOf(const QStringList& names, const QString& name)
{
    // A binary search, so the list must be sorted by QString's own comparison; in another order
    // names that are present would be missed.
    const auto found = std::lower_bound(names.begin(), names.end(), name);
    return found != names.end() && *found == name ? qsizetype(found - names.begin()) : -1;
}

} // namespace

OccurrenceCache& OccurrenceCache::shared()
{
    static OccurrenceCache cache;
    return cache;
}

OccurrenceCache::OccurrenceCache()
{
    // Its thread is needed for a moment at a start and after each change, as the workers are.
    SideBySide::endIdleThreadsSoon(disk_);
}

std::vector<OccurrenceCache::File> OccurrenceCache::folder(const QString& path, Date from, Date to,
                                                           const QTimeZone& local)
{
    bool watched = false;
    quint64 newsBefore = 0;
    std::optional<Kept> kept;
    {
        QMutexLocker locker(&mutex_);
        // Both calls may insert into folders_, which can move its elements, so they come before
        // the reference `known` is taken.
        readDisk();
        takeNews();
        Folder& known = folders_[path];
        if (known.untouched && known.zone == local.id())
            kept = Kept{namesOf(known.listing), known.slots, known.packed};
        // Watched from before the pass, so whatever happens during it counts as news.
        watched = watch(path, known);
        // Compared again in goneThrough: an event that arrives from here on raises the count and
        // keeps the folder from being marked untouched.
        newsBefore = known.news;
    }
    if (kept) {
        if (auto files = remembered(*kept, from, to))
            return std::move(*files);
    }
    std::vector<File> files;
    const int folder = open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened gives an empty list, and nothing kept for it is changed.
    if (folder < 0)
        return files;
    struct stat info {};
    if (fstat(folder, &info) != 0) {
        close(folder);
        return files;
    }
    const QByteArray zone = local.id();
    // The folder's stamp was taken before its names are listed. A file added in between leaves an
    // older stamp with the list, so the next full pass lists again.
    const QStringList names = namesIn(path, stampOf<Stamp>(info), zone);
    // Each file is looked at, even at a start that finds all of them on disk: a few threads share that too.
    std::vector<qsizetype> all(size_t(names.size()));
    std::iota(all.begin(), all.end(), 0);
    std::vector<Stamp> stamps(size_t(names.size()));
    // Chars rather than bools: std::vector<bool> packs neighbours into shared bytes, which the
    // threads below would write at the same time.
    std::vector<char> present(size_t(names.size()));
    QtConcurrent::blockingMap(&workers(), all, [&](qsizetype i) {
        struct stat file {};
        // The flag 0 follows symbolic links, so the stamp is that of the file a link leads to. A
        // name whose file is gone stays in the list but is neither read nor returned.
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
    // Pairs of a place in `names` and what was read for it. A late read gives null and is left out
    // here, as it is from the result.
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
    // Must come before goneThrough: once the folder is untouched, a read may serve its entries
    // without comparing stamps, and until here the old entries of changed files still lie in the
    // slots.
    keep(path, names, stamps, from, to, fresh);
    goneThrough(path, watched, newsBefore);
    return files;
}

void OccurrenceCache::keepLate(const QString& path, const QString& name, const Stamp& stamp, Date from, Date to,
                               const Contents& contents)
{
    // A list of one name, so the single fresh entry has index 0. It is stored before the listeners
    // are told, so that a read they start finds it.
    keep(path, QStringList{name}, std::vector<Stamp>{stamp}, from, to, {{0, contents}});
    QMutexLocker locker(&listening_);
    // They are called with listening_ held. A listener must not call whenLate or forget from
    // within, which would deadlock; in return, once forget has returned, no call to that owner is
    // still running.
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
    // Takes in what happened during the pass before the counts are compared; events still waiting
    // in the descriptor would otherwise be missed.
    takeNews();
    Folder& known = folders_[path];
    known.untouched = watched && known.news == newsBefore;
}

QStringList OccurrenceCache::namesIn(const QString& path, const Stamp& stamp, const QByteArray& zone)
{
    {
        QMutexLocker locker(&mutex_);
        const auto found = folders_.constFind(path);
        // A folder's modification time moves when names are added, removed or renamed, not when a
        // file's text is edited. Edits therefore reuse the list and are found by the stamps of the
        // files.
        if (found != folders_.constEnd() && found->stamp == stamp && found->zone == zone)
            return namesOf(found->listing);
    }
    const QStringList names = VdirLayout::eventFiles(path);
    QMutexLocker locker(&mutex_);
    Folder& folder = folders_[path];
    const auto entries = [](const std::vector<Slot>& all) {
        return std::count_if(all.begin(), all.end(), [](const Slot& slot) { return slot.size > 0; });
    };
    // Counted before the zone check empties the slots, so entries lost to a new zone count as
    // dropped too.
    const auto held = entries(folder.slots);
    if (folder.zone != zone)
        folder.slots.assign(folder.slots.size(), Slot{}); // floating times and days now mean other moments
    const QStringList before = namesOf(folder.listing);
    // With a and c before and a, b and c now, b gets an empty slot while a and c keep theirs. The
    // offsets stay right because the packed part has not changed yet.
    std::vector<Slot> slots(size_t(names.size()));
    // Both lists are in name order: one walk through them pairs each name with its entry.
    for (qsizetype i = 0, was = 0; i < names.size(); ++i) {
        while (was < before.size() && before[was] < names[i])
            ++was;
        if (was < before.size() && before[was] == names[i])
            slots[size_t(i)] = folder.slots[size_t(was)];
    }
    // New names alone lose no entry, so the part can stay as it is. When an entry went, the part
    // is made again without it.
    const bool dropped = entries(slots) < held;
    folder.stamp = stamp;
    folder.zone = zone;
    folder.listing = listingOf(names);
    folder.slots = std::move(slots);
    if (dropped) {
        // Called after zone, listing and slots are set, since remake writes the head and the
        // records from them.
        remake(path, folder, Packing::inflated(folder.packed), {});
        changedOnDisk();
    }
    return names;
}

std::vector<OccurrenceCache::Contents> OccurrenceCache::cached(const QString& path, const QStringList& names,
                                                              const std::vector<Stamp>& stamps, Date from, Date to)
{
    // Copied under the lock and decoded after it, so other reads need not wait for the decoding.
    Kept kept;
    {
        QMutexLocker locker(&mutex_);
        const Folder& folder = folders_[path];
        kept = Kept{namesOf(folder.listing), folder.slots, folder.packed};
    }
    return decoded(kept, names, &stamps, from, to);
}

std::vector<OccurrenceCache::Contents> OccurrenceCache::decoded(const Kept& kept, const QStringList& names,
                                                               const std::vector<Stamp>* stamps, Date from, Date to)
{
    // Where each file's record lies, when it has one of the right stamp. Most reads pass the
    // names kept: then each name is where it was.
    const bool same = names == kept.names;
    // -1 stands for no usable entry: the name is not kept, its slot is empty, or its stamp
    // differs.
    std::vector<qsizetype> at(size_t(names.size()), -1);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype place = same ? i : placeOf(kept.names, names[i]);
        if (place < 0)
            continue;
        const Slot& slot = kept.slots[size_t(place)];
        if (slot.size > 0 && (!stamps || slot.stamp == (*stamps)[size_t(i)]))
            at[size_t(i)] = slot.at;
    }
    const QByteArray part = Packing::inflated(kept.packed);
    // Decoded in runs of files, a run to a thread at a time.
    constexpr size_t run = 64;
    // Rounded up: 130 files make (130 + 63) / 64 = 3 runs of 64, 64 and 2. No files make no runs.
    std::vector<size_t> runs((at.size() + run - 1) / run);
    std::iota(runs.begin(), runs.end(), 0);
    std::vector<Contents> found(at.size());
    QtConcurrent::blockingMap(&workers(), runs, [&](size_t index) {
        const size_t begin = index * run;
        const size_t size = std::min(run, at.size() - begin);
        auto decoded = ContentsFile::contentsAt(part, std::span(at).subspan(begin, size), from, to);
        // Each run writes its own stretch of `found`, which has its full size already, so the
        // threads need no lock.
        std::move(decoded.begin(), decoded.end(), found.begin() + qsizetype(begin));
    });
    return found;
}

void OccurrenceCache::keep(const QString& path, const QStringList& names, const std::vector<Stamp>& stamps,
                           Date from, Date to, const std::vector<std::pair<qsizetype, Contents>>& fresh)
{
    if (fresh.empty())
        return;
    // Encoded before the lock, side by side: a first read brings every file of a folder.
    std::vector<QByteArray> encoded(fresh.size());
    std::vector<size_t> all(fresh.size());
    std::iota(all.begin(), all.end(), 0);
    QtConcurrent::blockingMap(&workers(), all, [&](size_t k) { encoded[k] = ContentsFile::encodeContents(*fresh[k].second); });
    QStringList news;
    QMutexLocker locker(&mutex_);
    Folder& folder = folders_[path];
    const QStringList listed = namesOf(folder.listing);
    const QByteArray part = Packing::inflated(folder.packed);
    // One place per slot, not per fresh file; those left empty tell remake to carry the old record
    // over.
    std::vector<QByteArray> made(folder.slots.size());
    for (size_t k = 0; k < fresh.size(); ++k) {
        const auto& [index, contents] = fresh[k];
        // Looked up by name because the folder may have been listed again while the files were
        // read, so the caller's index need not be the slot's.
        const qsizetype place = placeOf(listed, names[index]);
        if (place < 0)
            continue; // gone from the folder since its read began
        Slot& slot = folder.slots[size_t(place)];
        std::optional<ContentsFile::EncodedEntry> entry;
        // With the same stamp the windows already kept are still right and the new one joins them.
        // With another stamp the entry starts empty, which drops everything decoded from the older
        // file.
        if (slot.size > 0 && slot.stamp == stamps[size_t(index)])
            entry = ContentsFile::entryAt(part, slot.at);
        if (!entry) {
            // Told once per change of the file: a series read for another window says it again.
            entry = ContentsFile::EncodedEntry{stamps[size_t(index)], {}, {}};
            for (const QString& problem : contents->problems)
                news.append(QStringLiteral("calendar file %1: %2").arg(path + u'/' + names[index], problem));
        }
        if (!contents->repeats) {
            entry->fixed = encoded[k];
        } else {
            // The latest window goes in front, so the fifth pushes out the one stored longest ago.
            // Being served does not move a window forward.
            entry->windows.insert(entry->windows.begin(), ContentsFile::EncodedWindow{from, to, encoded[k]});
            if (entry->windows.size() > windowsKept)
                entry->windows.pop_back();
        }
        slot.stamp = entry->stamp;
        made[size_t(place)] = ContentsFile::encodeRecord(names[index], *entry);
    }
    remake(path, folder, part, made);
    changedOnDisk();
    // The log is written without the lock, so other reads need not wait for it.
    locker.unlock();
    for (const QString& line : std::as_const(news))
        Log::write(line);
}

void OccurrenceCache::remake(const QString& path, Folder& folder, const QByteArray& part,
                             const std::vector<QByteArray>& made)
{
    // A first walk for the totals: the head needs the number of records before any is appended,
    // and the size spares growing the array again and again.
    qsizetype records = 0;
    qsizetype size = 0;
    for (size_t i = 0; i < folder.slots.size(); ++i) {
        const qsizetype record = i < made.size() && !made[i].isEmpty() ? made[i].size() : folder.slots[i].size;
        records += record > 0 ? 1 : 0;
        size += record;
    }
    QByteArray remade = ContentsFile::partHead(path, folder.zone, records);
    remade.reserve(remade.size() + size);
    for (size_t i = 0; i < folder.slots.size(); ++i) {
        Slot& slot = folder.slots[i];
        // Taken before the append, so offsets count from the start of the part, head included.
        // After a head of 40 bytes, records of 100, 0 and 60 bytes lie at 40, 140 and 140.
        const qsizetype at = remade.size();
        if (i < made.size() && !made[i].isEmpty())
            remade += made[i];
        else if (slot.size > 0)
            remade.append(part.constData() + slot.at, slot.size);
        // Set only after the old record was copied, which still needed the old offset and size.
        slot.at = at;
        slot.size = remade.size() - at;
    }
    folder.packed = Packing::deflated(remade);
}

void OccurrenceCache::takeNews()
{
    if (notifier_ < 0)
        return;
    alignas(inotify_event) char buffer[16384];
    ssize_t got = 0;
    // The descriptor does not block, so the loop ends with -1 once no event waits.
    while ((got = read(notifier_, buffer, sizeof buffer)) > 0) {
        for (const char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // An event is followed by `len` bytes of name, so the next one begins after both.
            at += sizeof(inotify_event) + event->len;
            // The kernel dropped events and cannot say for which folders, so each one has to be
            // gone through again.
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
            // The kernel has ended this watch, for instance because the folder was deleted. With
            // -1 the next read adds a new one.
            if (event->mask & IN_IGNORED) {
                folder.watch = -1;
                watched_.erase(path);
            }
        }
    }
}

bool OccurrenceCache::watch(const QString& path, Folder& folder)
{
    // A failed start leaves -1, which is not tried again; each read then looks at the files of its
    // folder.
    if (notifier_ == -2)
        notifier_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifier_ < 0)
        return false;
    if (folder.watch >= 0)
        return true;
    // Opening and reading are not among these, so the cache's own passes do not count as news.
    constexpr uint32_t news = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM
        | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    // After clear() the folder has forgotten its watch, but the kernel still holds it and returns
    // the same descriptor for the same folder, so watched_ gets no second entry.
    folder.watch = inotify_add_watch(notifier_, QFile::encodeName(path).constData(), news);
    if (folder.watch < 0)
        return false;
    watched_.insert(folder.watch, path);
    return true;
}

std::optional<std::vector<OccurrenceCache::File>> OccurrenceCache::remembered(const Kept& kept, Date from, Date to)
{
    // No stamps are passed: the caller has made sure that the folder is untouched and its zone the
    // same.
    const std::vector<Contents> contents = decoded(kept, kept.names, nullptr, from, to);
    // One file without contents for this window, such as a series kept for other weeks, sends the
    // whole folder through the full pass. An empty folder passes and gives an empty list.
    if (std::any_of(contents.begin(), contents.end(), [](const Contents& each) { return !each; }))
        return std::nullopt;
    std::vector<File> files;
    files.reserve(contents.size());
    for (size_t i = 0; i < contents.size(); ++i)
        files.push_back(File{kept.names[qsizetype(i)], contents[i]});
    return files;
}

void OccurrenceCache::clear()
{
    QMutexLocker locker(&mutex_);
    // watched_ stays, so an event for a dropped folder still finds its path and makes an empty
    // entry, which is harmless to the count of a later read.
    folders_.clear();
    diskRead_ = false;
}

void OccurrenceCache::keepOnDisk(const QString& path)
{
    QMutexLocker locker(&mutex_);
    diskPath_ = path;
    // Lets the next use read the new file; folders that already hold entries keep their own.
    diskRead_ = false;
}

void OccurrenceCache::readDiskAhead()
{
    disk_.start([this] {
        QMutexLocker locker(&mutex_);
        readDisk();
    });
}

void OccurrenceCache::waitForDisk()
{
    // Must not be called with mutex_ held, as the tasks waited for take it themselves.
    disk_.waitForDone();
}

void OccurrenceCache::readDisk()
{
    if (diskRead_ || diskPath_.isEmpty())
        return;
    // Set before the attempt, so a file that is absent or unreadable is not tried again at each
    // read.
    diskRead_ = true;
    const MappedFile file(diskPath_);
    if (!file.bytes())
        return;
    auto kept = ContentsFile::parts(*file.bytes());
    if (!kept) {
        // Rewritten whole after the next read of the files; until then it only costs time.
        Log::write(QStringLiteral("calendar cache %1 cannot be read, the calendar files are read anew").arg(diskPath_));
        return;
    }
    // Deflated straight from the file, side by side: the first reads wait for them.
    std::vector<QByteArray> packed(kept->size());
    std::vector<size_t> all(kept->size());
    std::iota(all.begin(), all.end(), 0);
    QtConcurrent::blockingMap(&workers(), all, [&](size_t k) { packed[k] = Packing::deflated((*kept)[k].bytes); });
    for (size_t k = 0; k < kept->size(); ++k) {
        const ContentsFile::Part& part = (*kept)[k];
        Folder& known = folders_[part.path];
        if (known.holdsEntries())
            continue; // read in this process already, so newer
        // Its files are listed again at the first read, and keep their entries by name.
        known.stamp = {};
        // The zone the entries were made for; if the local one differs, namesIn empties the slots.
        known.zone = part.zone;
        QStringList names;
        known.slots.clear();
        for (const ContentsFile::Record& record : part.records) {
            names.append(record.name);
            // Name and slot are added together, which keeps one slot per name. The later walk in
            // namesIn also counts on the records being in name order, as remake writes them.
            known.slots.push_back(Slot{record.stamp, record.at, record.size});
        }
        known.listing = listingOf(names);
        known.packed = std::move(packed[k]);
    }
}

void OccurrenceCache::changedOnDisk()
{
    if (diskPath_.isEmpty())
        return;
    diskChanged_ = true;
    // A writer already under way sees diskChanged_ when it comes round, so many changes during one
    // write lead to a single further write.
    if (!std::exchange(writing_, true))
        disk_.start([this] { writeDisk(); });
}

void OccurrenceCache::writeDisk()
{
    QMutexLocker locker(&mutex_);
    while (std::exchange(diskChanged_, false) && !diskPath_.isEmpty()) {
        // Copied because keepOnDisk may change the path while the lock is released below.
        const QString path = diskPath_;
        // Each folder's part is current: they are only inflated and joined.
        QList<QByteArray> parts;
        for (const Folder& folder : std::as_const(folders_)) {
            if (folder.holdsEntries())
                parts.append(folder.packed);
        }
        // Inflating, joining and writing run without the lock. A change made meanwhile sets
        // diskChanged_ again, and the loop goes round once more.
        locker.unlock();
        for (QByteArray& part : parts)
            part = Packing::inflated(part);
        const QByteArray bytes = ContentsFile::join(parts);
        parts.clear();
        diskFile_.write(path, bytes);
        locker.relock();
    }
    // Cleared under the same hold of the lock that found nothing left to write, so no change can
    // slip in between and go without a writer.
    writing_ = false;
}
