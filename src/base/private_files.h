#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <optional>

// Files that hold the user's titles, notes, addresses and settings: folders 0700, files 0600,
// and every write replaces the file whole, so no reader ever sees half of one.
namespace PrivateFiles {

// Creates the folder and its missing parents, private to the user. True when it exists.
bool ensureFolder(const QString& path);
// Writes through a temporary file beside the file, renamed over the old one only once every byte
// is written; whenever a step fails the old file stays as it was. A link is written through to
// its target, made with its folders when missing, as an editor saves. Why it failed ("No space
// left on device"), or nothing when the file now holds `data`.
std::optional<QString> failureOf(const QString& path, const QByteArray& data);
// `failureOf` for a caller that needs only whether it worked.
bool write(const QString& path, const QByteArray& data);
// The whole file, or nothing when it is missing or unreadable.
std::optional<QByteArray> read(const QString& path);
// The file as a JSON document, or nothing when it is missing, unreadable or not JSON.
std::optional<QJsonDocument> readJson(const QString& path);
// `bytes` as a JSON document, or nothing when they are not JSON.
std::optional<QJsonDocument> parseJson(const QByteArray& bytes);

} // namespace PrivateFiles
