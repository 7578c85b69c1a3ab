#pragma once

#include <QSet>
#include <QString>

#include <optional>

// Turns a raw event title into a short head, the words shown in full weight, and an optional
// tail, the rest: folds whitespace, drops trailing dates, sprint codes and date pieces, names
// a flight by its destination, and drops the user from a pairing such as "Ann <> Me".
namespace Titles {

struct Clean {
    QString head;
    std::optional<QString> tail;
    bool operator==(const Clean&) const = default;
};

// Remembered per raw title for the life of the process; safe from any thread.
Clean clean(const QString& raw);

// The cleaning itself, against the given words of the user's name (lower case).
Clean compute(const QString& raw, const QSet<QString>& myNames);
// The words of the user's full name from the account database, lower case; empty when the
// account has none.
const QSet<QString>& myNames();

} // namespace Titles
