#pragma once

#include <QFileInfo>

// A file's mode as the system keeps it: owner, group and others (Qt's "user" bits mirror
// whichever of these apply to the running user, so they are left out).
inline QFile::Permissions fileMode(const QString& path)
{
    return QFileInfo(path).permissions()
        & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

inline constexpr QFile::Permissions privateFolderMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
inline constexpr QFile::Permissions privateFileMode = QFile::ReadOwner | QFile::WriteOwner;
