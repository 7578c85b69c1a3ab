#pragma once

#include "almanac/almanac.h"
#include "base/date.h"
#include "core/cal_event.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTimer>

// Weeks and years outside the refresh window, held for the week window's pages: each week's
// events as last read, and up to three years read into almanacs. The store reads them; this
// holds them and keeps the bookkeeping of the reads under way.
class HeldPages final {
public:
    HeldPages();

    [[nodiscard]] const QMap<Date, QList<CalEvent>>& weeks() const { return weeks_; }
    // Notes a read of the week beginning; its ticket, for `isNewest`.
    quint64 beginWeekRead(Date start);
    // Whether no read of the week began after the one with this ticket: a read that started
    // later has the newer picture of the week, whichever finishes first.
    [[nodiscard]] bool isNewest(Date start, quint64 ticket) const;
    void setWeek(Date start, const QList<CalEvent>& events);

    [[nodiscard]] const QMap<int, Almanac>& almanacs() const { return almanacs_; }
    [[nodiscard]] const QSet<int>& readingYears() const { return readingYears_; }
    // Notes a read of the year beginning; false when one is under way already.
    bool beginYearRead(int year);
    void endYearRead(int year);
    void setAlmanacs(const QMap<int, Almanac>& almanacs);
    // The held almanacs with the year's in its place, at most three: the farthest year from it
    // goes, of two as far the earlier.
    [[nodiscard]] static QMap<int, Almanac> withYear(QMap<int, Almanac> almanacs, int year, Almanac almanac);

    // Fires 20 s after the last call of `scheduleYearReload` while a year is held.
    [[nodiscard]] QTimer& yearReload() { return yearReload_; }
    // Arms the reload; one armed earlier stays armed. Nothing while no year is held.
    void scheduleYearReload();

private:
    QMap<Date, QList<CalEvent>> weeks_;
    QHash<Date, quint64> weekReads_;
    quint64 lastWeekRead_ = 0;
    QMap<int, Almanac> almanacs_;
    QSet<int> readingYears_;
    QTimer yearReload_;
};
