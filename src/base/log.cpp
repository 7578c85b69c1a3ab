#include "base/log.h"

#include "base/folders.h"
#include "base/private_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

constexpr qint64 cutAbove = 256000;
constexpr qint64 keep = 128000;

// Keeps the newest bytes as they fall: the first line may be partial.
void trim(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() <= cutAbove)
        return;
    if (const auto bytes = PrivateFiles::read(path))
        PrivateFiles::write(path, bytes->right(keep));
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
    trim(path);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
        file.write(line);
        return;
    }
    PrivateFiles::write(path, line);
}

} // namespace Log
