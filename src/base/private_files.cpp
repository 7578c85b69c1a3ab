#include "base/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace PrivateFiles {

bool ensureFolder(const QString& path)
{
    QDir dir(path);
    if (dir.exists())
        return true;
    // Create parents one by one so each new folder gets the private mode, not the umask's.
    const QString absolute = dir.absolutePath();
    QString built;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        built += u'/' + part;
        if (QFileInfo::exists(built))
            continue;
        if (!QDir().mkdir(built))
            return QDir(path).exists(); // another process may have made it meanwhile
        QFile::setPermissions(built, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return true;
}

bool write(const QString& path, const QByteArray& data)
{
    if (!ensureFolder(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QByteArray> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QJsonDocument> readJson(const QString& path)
{
    const auto bytes = read(path);
    return bytes ? parseJson(*bytes) : std::nullopt;
}

std::optional<QJsonDocument> parseJson(const QByteArray& bytes)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

} // namespace PrivateFiles
