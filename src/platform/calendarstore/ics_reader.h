#pragma once

#include "base/date.h"
#include "platform/calendarstore/store_event.h"

#include <QByteArray>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <vector>

// Reads the events of one .ics file. Calendar, identifiers and the current-user marks are the
// store's to fill in; everything else comes from the file.
namespace IcsReader {

struct Contents {
    // Every event as written: single events, each series at its first occurrence, and each
    // changed occurrence of a series on its own.
    std::vector<VdirEvent> items;
    // A series was expanded, so `occurrences()` holds only the window read; without one it
    // holds every occurrence whatever the window.
    bool repeats = false;
    // What was left out of the file and why, one sentence each, for Kelvoy's log.
    QStringList problems;

    // What a calendar shows: single events and, for each series, its occurrences that overlap
    // the window read (overrides merged in, removed and cancelled occurrences left out).
    [[nodiscard]] const std::vector<VdirEvent>& occurrences() const { return sameAsItems_ ? items : occurrences_; }
    // Sets them once the items are in. Most files hold one single event, which is both its
    // item and its occurrence: kept once then, since the contents of every file stay in memory.
    void setOccurrences(std::vector<VdirEvent> occurrences);
    // Sets them to the items, known to be the same.
    void setOccurrencesToItems();

private:
    std::vector<VdirEvent> occurrences_;
    bool sameAsItems_ = false;
};

// Bounds on one series in one read: the steps walked through its rules and the occurrences
// it yields. Beyond them a rule is a fault or an attack, not a calendar.
inline constexpr int maxSteps = 100000;
inline constexpr int maxOccurrences = 10000;

// Nothing when the text is no calendar. Floating times and days are read in `local`. The text
// is taken whole, so a large file's bytes can go as soon as they are parsed.
std::optional<Contents> read(QByteArray text, Date from, Date to, const QTimeZone& local);

// Whether an occurrence from `start` to `end` shows in the window from `from` to `to`; an event
// without length shows when it starts inside the window.
bool overlaps(Date start, Date end, Date from, Date to);

} // namespace IcsReader
