#include "platform/calendarstore/file_reads.h"

#include "base/log.h"
#include "base/side_by_side.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whole-history exports reach tens of megabytes; past this a file is no calendar to show.
constexpr qint64 maxFileSize = 50 * 1024 * 1024;

// The text of a regular file (after following a link) up to the size limit, or why not.
std::variant<QByteArray, QString> readAt(const QString& path)
{
    // Non-blocking, so a FIFO named like a calendar cannot hold the read up.
    const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return QStringLiteral("it cannot be opened");
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return QStringLiteral("it is no regular file");
    }
    QByteArray text;
    text.reserve(qsizetype(std::min<qint64>(info.st_size, maxFileSize)) + 1);
    char buffer[65536];
    ssize_t got = 0;
    while (text.size() <= maxFileSize && (got = read(descriptor, buffer, sizeof buffer)) > 0)
        text.append(buffer, got);
    close(descriptor);
    if (got < 0)
        return QStringLiteral("it cannot be read");
    if (text.size() > maxFileSize)
        return QStringLiteral("it is larger than 50 MB");
    return text;
}

// Every living reader, so that the process's end reaches them all.
struct Living {
    QMutex mutex;
    QSet<FileReads*> reads;
};

Living& living()
{
    static Living all;
    return all;
}

// A file that holds nothing, and says why.
IcsReader::Contents unusable(const QString& why)
{
    IcsReader::Contents contents;
    contents.problems = QStringList{why};
    return contents;
}

} // namespace

struct FileReads::Pending {
    QString path;
    Stamp stamp;
    Date from;
    Date to;
    QByteArray zone;
    qint64 started = -1; // on the clock, once a thread took it
    bool done = false;
    bool late = false;
    bool awaited = false; // a waiter wakes when it ends
    Contents contents;

    [[nodiscard]] bool serves(const Stamp& otherStamp, Date otherFrom, Date otherTo, const QByteArray& otherZone) const
    {
        return stamp == otherStamp && from == otherFrom && to == otherTo && zone == otherZone;
    }
};

FileReads::FileReads(Late late, Reader reader, std::chrono::milliseconds budget)
    : late_(std::move(late)), reader_(std::move(reader)), budget_(budget)
{
    // Files parse independently, and parsing is what a cold read costs: the cores share it. Each
    // thread that allocates keeps a heap arena of its own, so there are no more than eight; they
    // end soon after the read.
    threads_ = std::min(QThread::idealThreadCount(), 8);
    pool_.setMaxThreadCount(threads_);
    SideBySide::endIdleThreadsSoon(pool_);
    clock_.start();
    QMutexLocker locker(&living().mutex);
    living().reads.insert(this);
}

FileReads::~FileReads()
{
    {
        QMutexLocker locker(&living().mutex);
        living().reads.remove(this);
    }
    close();
    pool_.waitForDone();
}

void FileReads::closeAll()
{
    QMutexLocker locker(&living().mutex);
    for (FileReads* reads : std::as_const(living().reads))
        reads->close();
}

void FileReads::close()
{
    QMutexLocker locker(&mutex_);
    closing_ = true;
    pool_.clear();
    changed_.wakeAll();
}

IcsReader::Contents FileReads::readFile(const QString& path, Date from, Date to, const QTimeZone& local)
{
    auto text = readAt(path);
    if (auto* why = std::get_if<QString>(&text))
        return unusable(*why);
    auto read = IcsReader::read(std::move(std::get<QByteArray>(text)), from, to, local);
    if (!read)
        return unusable(QStringLiteral("it holds no calendar"));
    return std::move(*read);
}

std::vector<FileReads::Contents> FileReads::read(const std::vector<File>& files, Date from, Date to,
                                                 const QTimeZone& local)
{
    std::vector<std::shared_ptr<Pending>> reads;
    reads.reserve(files.size());
    QStringList turnedLate;
    {
        QMutexLocker locker(&mutex_);
        for (const File& file : files)
            reads.push_back(share(file, from, to, local));
        turnedLate = wait(reads);
    }
    for (const QString& path : std::as_const(turnedLate))
        Log::write(QStringLiteral("calendar file %1: its read takes longer than %2 ms, it is left out until the read ends")
                       .arg(path)
                       .arg(budget_.count()));
    std::vector<Contents> found;
    found.reserve(reads.size());
    QMutexLocker locker(&mutex_);
    for (const auto& pending : reads)
        found.push_back(pending && pending->done ? pending->contents : nullptr);
    return found;
}

std::shared_ptr<FileReads::Pending> FileReads::share(const File& file, Date from, Date to, const QTimeZone& local)
{
    if (closing_)
        return nullptr;
    const QString path = file.folder + u'/' + file.name;
    if (const auto under = running_.constFind(path); under != running_.constEnd()) {
        // The one read of the file goes on; a late one, or one of another version or window, serves no one.
        const auto& pending = *under;
        return !pending->late && pending->serves(file.stamp, from, to, local.id()) ? pending : nullptr;
    }
    auto pending = std::make_shared<Pending>();
    *pending = Pending{path, file.stamp, from, to, local.id(), -1, false, false, false, nullptr};
    running_.insert(path, pending);
    pool_.start([this, pending, local, folder = file.folder, name = file.name] {
        run(pending, local);
        // Under the lock, so nothing is handed over once the reads are closing.
        QMutexLocker locker(&mutex_);
        if (pending->late && !closing_ && late_)
            late_(folder, name, pending->stamp, pending->from, pending->to, pending->contents);
    });
    return pending;
}

QStringList FileReads::wait(const std::vector<std::shared_ptr<Pending>>& reads)
{
    // Thousands of reads at a start: a wake looks at the few under way and moves past the ended
    // ones, never over the whole list again. Reads end about in the order they were asked for, so
    // the waiter waits for the last one first, and mostly wakes once.
    QStringList turnedLate;
    auto next = reads.rbegin();
    for (;;) {
        const std::optional<QDeadlineTimer> wake = turnLate(turnedLate);
        // Once closing, no thread takes a read not yet begun.
        while (next != reads.rend() && (!*next || (*next)->done || (*next)->late || (closing_ && (*next)->started < 0)))
            ++next;
        if (next == reads.rend())
            return turnedLate;
        (*next)->awaited = true;
        changed_.wait(&mutex_, wake.value_or(QDeadlineTimer(QDeadlineTimer::Forever)));
    }
}

std::optional<QDeadlineTimer> FileReads::turnLate(QStringList& turnedLate)
{
    const qint64 now = clock_.elapsed();
    std::optional<QDeadlineTimer> wake;
    for (Pending* pending : underWay_) {
        if (pending->late)
            continue;
        const qint64 left = pending->started + budget_.count() - now;
        if (left > 0) {
            // The oldest read under way is the next to turn late.
            wake = QDeadlineTimer(left);
            break;
        }
        // Its thread is left to it: the others' reads get one more.
        pending->late = true;
        pool_.setMaxThreadCount(threads_ + ++lateCount_);
        turnedLate.append(pending->path);
    }
    return wake;
}

void FileReads::run(const std::shared_ptr<Pending>& pending, const QTimeZone& local)
{
    {
        QMutexLocker locker(&mutex_);
        // A thread may have taken the file just before the reads closed: it is not begun either.
        if (closing_)
            return;
        pending->started = clock_.elapsed();
        // A waiter that knew of no read under way but late ones waits for none to turn late: it
        // learns of this one now. Otherwise it learns of it when an older one ends or turns late.
        if (std::all_of(underWay_.begin(), underWay_.end(), [](const Pending* other) { return other->late; }))
            changed_.wakeAll();
        underWay_.push_back(pending.get());
    }
    auto contents = std::make_shared<const IcsReader::Contents>(reader_(pending->path, pending->from, pending->to, local));
    QMutexLocker locker(&mutex_);
    pending->contents = std::move(contents);
    pending->done = true;
    underWay_.erase(std::find(underWay_.begin(), underWay_.end(), pending.get()));
    if (running_.value(pending->path) == pending)
        running_.remove(pending->path);
    // A start's thousands of reads leave the table's room behind them, and the reader stays for
    // as long as Kelvoy runs: with none under way, the room goes too.
    if (running_.isEmpty())
        running_ = {};
    if (pending->late)
        pool_.setMaxThreadCount(threads_ + --lateCount_);
    if (pending->awaited)
        changed_.wakeAll();
}
