#pragma once

#include "base/date.h"
#include "platform/calendarstore/ics_reader.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The converted contents of every calendar file, kept on disk between runs so a start reads
// no file that did not change. Entries carry the file's stamp and each folder the zone it was
// read in, so the same rules that keep an entry in memory keep it on disk. The encoding is
// private to this build: a file of another format version, or one that is cut short or damaged
// anywhere, reads as nothing.
namespace ContentsFile {

using Contents = std::shared_ptr<const IcsReader::Contents>;

// What says a file is unchanged: its size, modification time and inode.
struct Stamp {
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    quint64 inode = 0;
    bool operator==(const Stamp&) const = default;
};

struct Window {
    Date from;
    Date to;
    Contents contents;
};

struct Entry {
    Stamp stamp;
    Contents fixed;              // a file without a series
    std::vector<Window> windows; // a file with one: the last few windows read
};

struct Folder {
    QByteArray zone; // the local zone the files were read in
    QHash<QString, Entry> entries;
    QByteArray encoded; // its part of the file it was decoded from; encoding ignores it
};

// By folder path.
using Folders = QHash<QString, Folder>;

// Bumped whenever the encoding or what the reader makes of a file changes.
inline constexpr quint32 formatVersion = 2;

QByteArray encode(const Folders& folders);
// The same in steps, so a folder that did not change keeps its part: one folder's part, and the
// file made of the parts of all folders.
QByteArray encodeFolder(const QString& path, const Folder& folder);
QByteArray join(const QList<QByteArray>& parts);
// Nothing when the bytes are not a whole file of this format version.
std::optional<Folders> decode(const QByteArray& bytes);

} // namespace ContentsFile
