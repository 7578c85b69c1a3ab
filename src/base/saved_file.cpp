/*
 * Passes each write on to PrivateFiles and keeps one flag between calls that tells a fresh failure
 * from a repeated one.
 */
#include "base/saved_file.h"

#include "base/log.h"
#include "base/private_files.h"

#include <utility>

SavedFile::SavedFile(QString what, QString kept) : what_(std::move(what)), kept_(std::move(kept))
{
}

bool SavedFile::write(const QString& path, const QByteArray& data)
{
    const auto failure = PrivateFiles::failureOf(path, data);
    if (!failure) {
        failing_ = false;
        return true;
    }
    // Sets the flag and reads its old value in one step, so two threads failing together log one
    // line.
    if (failing_.exchange(true))
        return false;
    QString line = QStringLiteral("%1: %2 can't be written (%3)").arg(what_, path, *failure);
    if (!kept_.isEmpty())
        line += QStringLiteral("; ") + kept_;
    Log::write(line);
    return false;
}
