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
// Writes through a temporary file in the same folder renamed over the old one. False on failure,
// with the old file untouched.
bool write(const QString& path, const QByteArray& data);
// The whole file, or nothing when it is missing or unreadable.
std::optional<QByteArray> read(const QString& path);
// The file as a JSON document, or nothing when it is missing, unreadable or not JSON.
std::optional<QJsonDocument> readJson(const QString& path);
// `bytes` as a JSON document, or nothing when they are not JSON.
std::optional<QJsonDocument> parseJson(const QByteArray& bytes);

} // namespace PrivateFiles
