#pragma once

#include "base/date.h"
#include "base/day_calendar.h"

#include <QList>
#include <QString>

#include <optional>

// A typed phrase read as a new event: a title with an optional day, clock time, length, person
// ("with" someone) and place ("at" somewhere), or one of two requests (join the next call, share
// free time), or nothing. Every recognised stretch keeps its range in `raw`, the text as typed,
// so the bar can mark it and the title is what is left.
struct Phrase {
    enum class Kind { event, join, share, empty };
    enum class Part { day, time, length, who, place };

    // A stretch of `raw` in UTF-16 positions, [start, end).
    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;
        [[nodiscard]] qsizetype length() const { return end - start; }
        bool operator==(const Range&) const = default;
    };
    struct Entry {
        Range range;
        Part part;
        bool operator==(const Entry&) const = default;
    };

    Kind kind = Kind::event;
    QString title;
    std::optional<Date> start;
    Date day;                    // start of the day the event falls on
    int minutes = 30;
    std::optional<QString> place;
    std::optional<QString> who;
    QList<Entry> parts;          // in the order they were recognised
    bool bareHour = false;       // the time was a bare number: no minutes, no am/pm
    QString raw;

    // Reads `text` at `now`. With `rolls` a time already gone moves forward (a day, or a week
    // for a weekday word); without, it stays on the understood day. Never fails: what cannot be
    // read stays unset.
    Phrase(const QString& text, Date now, bool rolls,
           const DayCalendar& calendar = DayCalendar::current());

    [[nodiscard]] bool has(Part part) const;
    // The first recorded entry of a part.
    [[nodiscard]] std::optional<Range> rangeOf(Part part) const;

    static QString rawValue(Part part);
    static std::optional<Part> partFromRawValue(const QString& rawValue);
};
