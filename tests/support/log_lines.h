#pragma once

#include "base/log.h"

#include <QFile>
#include <QStringList>

// The lines of Kelvoy's log so far, each without its time stamp.
inline QStringList logLines()
{
    QFile file(Log::url());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line.mid(20))); // after the time stamp
    }
    return lines;
}
