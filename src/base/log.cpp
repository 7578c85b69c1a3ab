#include "base/log.h"

#include "base/folders.h"
#include "base/private_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr qint64 cutAbove = 256000;
constexpr qint64 keep = 128000;

// Keeps the newest bytes as they fall: the first line may be partial.
void cut(const QString& path)
{
    if (const auto bytes = PrivateFiles::read(path))
        PrivateFiles::write(path, bytes->right(keep));
}

// The log opened for appending, or -1 when there is none.
int openLog(const QByteArray& name)
{
    return ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
}

void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        done += wrote;
    }
}

// Appends the line to the log, cut first when it has grown too long; false when there is no log
// yet. Straight to the system in four calls: every refresh pass logs a line, and going through
// QFile and QFileInfo takes eight.
bool append(const QString& path, const QByteArray& line)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = openLog(name);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > cutAbove) {
        ::close(fd);
        cut(path);
        fd = openLog(name);
        if (fd < 0)
            return false;
    }
    writeAll(fd, line);
    ::close(fd);
    return true;
}

} // namespace

namespace Log {

QString folderName()
{
    static const QString name = QFileInfo(Folders::appSupport()).fileName();
    return name;
}

QString url()
{
    static const QString path = Folders::appSupport() + QStringLiteral("/kelvoy.log");
    return path;
}

void write(const QString& text)
{
    // Entries may come from worker threads too; one lock keeps lines whole and in order.
    static QMutex mutex;
    const QByteArray line = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                             + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8();
    const QString path = url();
    QMutexLocker lock(&mutex);
    if (!append(path, line))
        PrivateFiles::write(path, line);
}

} // namespace Log
