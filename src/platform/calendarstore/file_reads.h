#pragma once

#include "base/date.h"
#include "platform/calendarstore/contents_file.h"
#include "platform/calendarstore/ics_reader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QTimeZone>
#include <QWaitCondition>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Reads calendar files on threads of its own so that no file holds the others up. A caller
// waits for a file only while its read is younger than the budget: past it, the read goes on
// alone, the file is left out of that caller's result and said once in Kelvoy's log, and its
// contents go to `late` when they come. A file is read by one thread at a time: a caller that
// wants the same read shares the one under way, and a file whose read is late is left out until
// that read ends, so a file that is slow to read never has more than one thread on it.
class FileReads final {
public:
    using Contents = ContentsFile::Contents;
    using Stamp = ContentsFile::Stamp;
    // What one file holds for a window. The files read in Kelvoy are read by `readFile`.
    using Reader = std::function<IcsReader::Contents(const QString& path, Date from, Date to, const QTimeZone& local)>;
    using Late = std::function<void(const QString& folder, const QString& name, const Stamp& stamp, Date from,
                                    Date to, const Contents& contents)>;

    struct File {
        QString folder;
        QString name;
        Stamp stamp;
    };

    // Many times what an ordinary file takes, and more than a file at the bounds of a series'
    // walk takes on a busy machine, which is slow but has to show.
    static constexpr std::chrono::milliseconds budget{1000};

    explicit FileReads(Late late, Reader reader = readFile, std::chrono::milliseconds budget = FileReads::budget);
    // Waits for the reads under way; the files not yet begun are not read, and all contents go nowhere.
    ~FileReads();
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;

    // Each file's contents for the window in the file's place, or null where it was left out.
    std::vector<Contents> read(const std::vector<File>& files, Date from, Date to, const QTimeZone& local);

    // Reads no file not yet begun from now on: a caller waits only for the reads under way.
    void close();
    // The process is ending: every living reader closes. A large folder's first read would
    // otherwise hold the end up until its last file is read.
    static void closeAll();

    // A file's contents for the window; a file that cannot be read holds nothing, and says why.
    static IcsReader::Contents readFile(const QString& path, Date from, Date to, const QTimeZone& local);

private:
    struct Pending;

    std::shared_ptr<Pending> share(const File& file, Date from, Date to, const QTimeZone& local);
    // Waits until each read is done or late; the reads that turned late now, by path.
    QStringList wait(const std::vector<std::shared_ptr<Pending>>& reads);
    // Marks the reads under way past the budget late; until when the next one may turn late.
    std::optional<QDeadlineTimer> turnLate(QStringList& turnedLate);
    void run(const std::shared_ptr<Pending>& pending, const QTimeZone& local);

    Late late_;
    Reader reader_;
    std::chrono::milliseconds budget_;
    QMutex mutex_;
    QWaitCondition changed_;
    QHash<QString, std::shared_ptr<Pending>> running_; // by path
    // The reads a thread has taken and not ended, oldest first: no more than there are threads.
    std::vector<Pending*> underWay_;
    QElapsedTimer clock_;
    int threads_ = 1;
    int lateCount_ = 0;
    bool closing_ = false;
    // Last, so it goes first and waits for its threads while the rest is still there.
    QThreadPool pool_;
};
