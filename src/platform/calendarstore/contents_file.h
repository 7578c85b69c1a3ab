#pragma once

#include "base/date.h"
#include "platform/calendarstore/ics_reader.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <span>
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
inline constexpr quint32 formatVersion = 3;

// A folder's part is its path and zone, then one record per file: the file's name, its stamp,
// and each of its contents encoded on its own. So a part can stay encoded in memory between
// reads: a record is found by its place, a file's contents are decoded only when a read wants
// them, and a record changes without the others being decoded.

// One file's entry with its contents still encoded.
struct EncodedWindow {
    Date from;
    Date to;
    QByteArray contents;
};

struct EncodedEntry {
    Stamp stamp;
    QByteArray fixed; // empty for a file with a series
    std::vector<EncodedWindow> windows;
};

// Where a record lies in its part.
struct Record {
    QString name;
    Stamp stamp;
    qsizetype at = 0;
    qsizetype size = 0;
};

struct Part {
    QString path;
    QByteArray zone;
    QByteArrayView bytes; // in the bytes it was read from
    std::vector<Record> records;
};

QByteArray encodeContents(const IcsReader::Contents& contents);
QByteArray encodeRecord(const QString& name, const EncodedEntry& entry);
// The start of a part of `records` records, which follow it as they are.
QByteArray partHead(const QString& path, const QByteArray& zone, qsizetype records);
// The record at `at` of a part, with its contents still encoded; nothing when it is damaged.
std::optional<EncodedEntry> entryAt(const QByteArray& part, qsizetype at);
// The contents the records at these places of a part hold for the window (a file without a
// series serves every window), decoded; null where a place is negative, or its record holds
// none for the window or is damaged.
std::vector<Contents> contentsAt(const QByteArray& part, std::span<const qsizetype> at, Date from, Date to);

QByteArray encode(const Folders& folders);
// The same in steps, so a folder that did not change keeps its part: one folder's part, and the
// file made of the parts of all folders.
QByteArray encodeFolder(const QString& path, const Folder& folder);
QByteArray join(const QList<QByteArray>& parts);
// The parts of a file, each a view of `bytes` with its records found, nothing decoded yet;
// nothing when the bytes are not a whole file of this format version.
std::optional<std::vector<Part>> parts(const QByteArray& bytes);
// Every part decoded.
std::optional<Folders> decode(const QByteArray& bytes);

} // namespace ContentsFile
