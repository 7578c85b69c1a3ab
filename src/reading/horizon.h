#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QList>
#include <QString>

#include <optional>

struct DayModel;

// The today column of the panel laid out: the last two finished events, the now line, the
// event in progress, one routine line, the free time before the next event, the next event,
// and the rest of the day. Holds each element's top in points and the total height, so the
// drawing only places what it is given.
struct Horizon {
    struct Row {
        CalEvent event;
        double y = 0;
        bool operator==(const Row&) const = default;
    };
    struct Band {
        CalEvent event;
        double y = 0;
        bool operator==(const Band&) const = default;
    };
    struct Routine {
        QString text;
        double y = 0;
        bool operator==(const Routine&) const = default;
    };
    struct Gap {
        QString number; // the big figure
        QString unit;   // beside it
        QString sub;    // the caption
        double y = 0;
        bool operator==(const Gap&) const = default;
    };
    struct Next {
        CalEvent event;
        double y = 0;
        QString kicker;
        std::optional<QString> line;
        bool operator==(const Next&) const = default;
    };

    QList<Row> past;
    int moreDone = 0;
    double nowY = 0;
    std::optional<Band> current;
    std::optional<Routine> routine;
    std::optional<Gap> gap;
    std::optional<Next> next;
    QList<Row> later;
    int more = 0;
    double height = 0;

    explicit Horizon(const DayModel& day);

    // The first real event after today.
    [[nodiscard]] static std::optional<CalEvent> nextReal(const DayModel& day);
    // The first useful line of an event's notes: no links, dial-ins, rules or boilerplate.
    [[nodiscard]] static std::optional<QString> firstLine(const std::optional<QString>& notes);
    // "Tomorrow", or the weekday's name.
    [[nodiscard]] static QString dayName(Date date, Date now);
};
