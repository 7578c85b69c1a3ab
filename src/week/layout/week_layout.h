#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "core/cal_event.h"
#include "week/layout/week_itinerary.h"
#include "week/layout/week_routine.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QTimeZone>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// Constants of the week window that the layout needs.
namespace WeekMetrics {
// Width of the second clock column: 38 with a 24-hour clock, else 44 (room for "AM"/"PM").
double second();
} // namespace WeekMetrics

// The geometry of one week page, computed in one pass from the week's events, the moment, the
// size available, the zoom step, the routine and the itinerary, and afterwards only read. The
// views of the week window draw from its fields and ask it the time arithmetic of a day column.
//
// Minutes are minutes from the start of a day in that day's own zone (0 to 1440 inside the
// day); sizes and positions are points, never rounded; day indexes are positions in `days`.
class WeekLayout final {
public:
    enum class Kind { past, today, tomorrow, later };

    // One day column; `x` counts from the right edge of the hour margin.
    struct Column {
        double x = 0;
        double w = 0;
        bool gone = false; // a past day collapsed to 64 points
        bool operator==(const Column&) const = default;
    };

    struct SecondClock {
        QTimeZone zone;
        bool home = false; // it shows the home zone because a day is spent away
        bool operator==(const SecondClock&) const = default;
    };

    // One piece of an all-day bar.
    struct Bar {
        CalEvent event;
        int first = 0;
        int last = 0;
        int row = 0;
        bool before = false; // the event goes on before `first`
        bool after = false;  // the event goes on after `last`
        int piece = 0;       // 0 when uncut, else the day key of the piece's first day
        [[nodiscard]] QString identity() const;
    };

    // A run of consecutive days spent at one place away.
    struct Trip {
        int first = 0;
        int last = 0;
        WeekItinerary::Place place;
        bool arriving = false;
        int minutes = 0;  // how far the place's zone is ahead of home
        int firstKey = 0; // day key of the stay's first day: the trip's identity
        [[nodiscard]] int identity() const { return firstKey; }
    };

    // A timed block; `x` from the left edge of its day's column, `y` from the top of the grid.
    struct Item {
        CalEvent event;
        int day = 0;
        int dayKey = 0;
        double x = 0;
        double y = 0;
        double w = 0;
        double h = 0;
        bool usual = false;
        bool named = true; // shows its title
        [[nodiscard]] QString identity() const;
    };

    // The chip standing for the events a crowded cluster cannot show.
    struct More {
        int day = 0;
        double x = 0;
        double y = 0;
        double w = 0;
        double h = 0;
        QList<CalEvent> events;
        int dayKey = 0;
        [[nodiscard]] QString identity() const;
    };

    // A timed event outside the hours shown, as a chip above or below its day. An overnight
    // event can give one on each of two days, so the day key is part of its identity.
    struct Chip {
        CalEvent event;
        int day = 0;
        bool top = false;
        int slot = 0; // order among the chips of that day on that edge
        int dayKey = 0;
        [[nodiscard]] QString identity() const;
    };

    // A free gap in minutes of the day.
    struct Free {
        int day = 0;
        double from = 0;
        double to = 0;
        bool faint = false; // tomorrow's look-ahead while today is under way
        int dayKey = 0;
        [[nodiscard]] QString identity() const;
    };

    // A routine event drawn as a background across its whole column.
    struct Ground {
        CalEvent event;
        int day = 0;
        int dayKey = 0;
        double y = 0;
        double h = 0;
        std::optional<double> labelY;
        double labelRoom = 0;
        [[nodiscard]] QString identity() const;
    };

    // Extra days laid out around the week while a day slide runs; `rest` is the week's own layout.
    struct Strip {
        int before = 0;
        int after = 0;
        std::shared_ptr<const WeekLayout> rest;
    };

    // A closed range of hours, `lower` the first hour and `upper` the end hour.
    struct Hours {
        int lower = 0;
        int upper = 0;
        bool operator==(const Hours&) const = default;
    };

    // A half-open range of day indexes.
    struct Range {
        int lower = 0;
        int upper = 0;
        [[nodiscard]] bool contains(int i) const { return i >= lower && i < upper; }
        bool operator==(const Range&) const = default;
    };

    // What a layout is made from.
    struct Input {
        QList<CalEvent> events;  // all-day and timed, in any order
        Date weekStart;          // start of the week's first day
        Date now;
        QSizeF size;             // available to the page
        int zoom = 0;            // 0 fits the day to the height
        bool bandExpanded = false;
        std::optional<WeekRoutine> rhythm;
        std::optional<WeekItinerary> itinerary;
        std::optional<Strip> strip;
        std::optional<Hours> hours; // held while a day slide runs
        bool heldScrolled = false;
        std::optional<QTimeZone> secondZone;
    };

    explicit WeekLayout(const Input& input);

    QList<Date> days;
    Date now;
    std::optional<int> todayIndex;
    QList<Column> columns;
    double width = 0;
    std::optional<SecondClock> second;
    double axis = 48;
    Range visible;
    double lead = 0;
    double stripWidth = 0;
    QList<Bar> bars;
    QList<Trip> trips;
    int bandRows = 0;
    int bandNeeded = 0;
    std::map<int, int> overflow; // day index to bars counted behind the second row
    int startHour = 8;
    int endHour = 19;
    double hourHeight = 0;
    bool scrolls = false;
    QList<Item> items;
    QList<More> mores;
    QList<Chip> chips;
    QList<Free> free;
    std::optional<QString> nextID;
    QList<Ground> grounds;
    bool todayDone = false;
    double nowMinute = 0;
    QList<QTimeZone> zones;

    // Time arithmetic of the day columns. A day index outside `days` reads the nearest day.
    [[nodiscard]] double minute(Date date, int day) const;
    [[nodiscard]] Date date(int day, double minute) const;
    [[nodiscard]] int dayKey(int day) const;
    [[nodiscard]] int dayAtX(double x) const;
    [[nodiscard]] double bandHeight() const;
    [[nodiscard]] QString zoneTag(int day) const;
    [[nodiscard]] bool clocksVary() const;
    [[nodiscard]] int focusDay(std::optional<int> key) const;
    [[nodiscard]] QString secondMark(int hour, int day) const;
    // The vertical position of a minute of a day in the grid.
    [[nodiscard]] double y(double minute) const;

    static Kind kind(Date day, Date now);
    // The index of the day holding `date`, clamped to the days given (which must not be empty).
    static int dayIndex(Date date, const QList<Date>& days, const DayCalendar& calendar);
    // All-day events, and events a day or longer or filling a day from midnight.
    static bool isAllDayLike(const CalEvent& event, const DayCalendar& calendar);
    // The day columns: today (or tomorrow once today is done) widest, past days collapsed to
    // 64 points when the narrowest would be under 112.
    static QList<Column> columnsFor(const QList<Date>& days, Date now, std::optional<int> todayIndex,
                                    double width, bool todayDone);

    // Day key of a day's first instant: whole days since the reference date, rounded.
    static int dayKeyOf(Date day);

private:
    friend struct WeekBuild;
    [[nodiscard]] int clamped(int day) const;

    // Each day's calendar and the start of its date in that calendar, made once per layout so
    // the queries read a day's zone offsets from one table.
    std::vector<DayCalendar> calendars_;
    std::vector<Date> starts_;
};
