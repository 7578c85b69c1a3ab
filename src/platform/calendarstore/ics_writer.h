#pragma once

#include "platform/calendarstore/store_event.h"

#include <QByteArray>
#include <QTimeZone>

#include <optional>

// Writes events into .ics text, as the two spans of a change ask. Refusals throw
// CalendarStoreError; the text given is never changed in place.
namespace IcsWriter {

// A new file holding `event` alone under the UID `uid`. A timed event without a zone is
// written in `local`'s zone.
QByteArray create(const VdirEvent& event, const QString& uid, const QTimeZone& local);

struct Outcome {
    // The file's new text; nothing when no event is left in it (the file goes).
    std::optional<QByteArray> file;
    // The rest of a series split at the changed occurrence, for a new file.
    std::optional<QByteArray> newSeries;
    QString newUid;
};

// Saves `event` (as read from this file, then changed). `future` changes the occurrence and
// every later one: a series changed from its first occurrence on is changed whole, else it is
// split into the earlier part and a new series from this occurrence on; a count-limited series
// keeps its remaining count unless the rules were changed. Without `future` an occurrence of a
// series becomes a changed occurrence of its own.
Outcome save(const QByteArray& text, const VdirEvent& event, bool future, const QTimeZone& local,
             const QString& newUid);
// Removes the occurrence (`future` false: the series skips it) or it and every later one.
Outcome remove(const QByteArray& text, const VdirEvent& event, bool future, const QTimeZone& local);

} // namespace IcsWriter
