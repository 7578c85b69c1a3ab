#include "base/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Where a write of `path` lands: the file at the end of its links, as an editor saves through a
// link rather than replacing it; `path` itself when its links go round.
QString target(const QString& path)
{
    // As deep as the system itself follows links before it gives up.
    constexpr int deepest = 40;
    QFileInfo link(path);
    for (int depth = 0; depth < deepest && link.isSymLink(); ++depth)
        link.setFile(link.symLinkTarget());
    return link.isSymLink() ? path : link.absoluteFilePath();
}

} // namespace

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

std::optional<QString> failureOf(const QString& path, const QByteArray& data)
{
    const QString written = target(path);
    if (!ensureFolder(QFileInfo(written).absolutePath()))
        return QStringLiteral("its folder can't be made");
    // Unbuffered, so a write that finds the disk full fails here: a buffered one would only
    // fail in commit's flush, which the version of Qt we build with ignores, putting an empty
    // file in place of the old one.
    QSaveFile file(written);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(data) != data.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

bool write(const QString& path, const QByteArray& data)
{
    return !failureOf(path, data);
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
