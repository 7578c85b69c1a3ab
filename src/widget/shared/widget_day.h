#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "widget/shared/widget_snapshot.h"

#include <QList>
#include <QString>

#include <optional>

// A snapshot read at one moment: the item the widget talks about (an event that needs the user
// soon, else the one in progress, else the next), what goes on meanwhile, today's routine blocks,
// the rest of today and the days after. Built afresh for every moment, never stored.
struct WidgetDay {
    using Item = WidgetSnapshot::Item;

    // The focus's button.
    struct Action {
        enum class Kind { leave, join };
        Kind kind = Kind::join;
        bool late = false; // leave only: the leave-by time has passed
        Date by;           // leave only: the leave-by time
        bool operator==(const Action&) const = default;
    };

    // The countdown: a figure or word, its unit, the words after it, and whether it presses.
    struct Gap {
        QString number;
        QString unit;
        QString sub;
        bool urgent = false;
        bool operator==(const Gap&) const = default;
    };

    struct LaterDay {
        Date day; // the start of that day
        QList<Item> items;
    };

    WidgetDay(const WidgetSnapshot& snapshot, Date now);

    std::optional<Item> focus;
    std::optional<Item> during;
    bool reads = false;         // the snapshot carries routine readings
    bool routineBefore = false; // a routine block not yet ended starts before the focus
    QList<Item> routine;
    QList<Item> today;
    QList<LaterDay> laterDays;
    Date now;
    DayCalendar calendar = DayCalendar::current(); // the user's, read once per reading

    [[nodiscard]] std::optional<Action> action() const;
    [[nodiscard]] Gap gap() const;
    // "Tomorrow", else the date's full weekday name.
    [[nodiscard]] QString dayName(Date date) const;
    // Whole minutes lowered to five: "2h", "1h 05".
    static QString hours(int minutes);

    // Whether the date lies on the same calendar day as `now`.
    [[nodiscard]] bool isToday(Date date) const;
    // Whether the focus is still ahead on a later day than today.
    [[nodiscard]] bool focusOnLaterDay() const;
};
