#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "reading/next_action.h"
#include "reading/panel_notice.h"
#include "reading/rhythm.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Store;

// How a day row is drawn: a routine block, a usual event, or news.
enum class DayRowStyle { plain, routine, news };

// "Today" as the today panel draws it: the moment, today's timed events, tomorrow's first event
// and the coming week, with look-ups for each event's marker and main action. A plain value,
// made once and then only read; the look-ups answer when asked, not when the model was made.
struct DayModel {
    Date now;
    QList<CalEvent> today;
    std::optional<CalEvent> tomorrowFirst;
    bool nothingConnected = false;
    std::function<CalendarShape(const CalEvent&)> shape;
    std::function<NextAction(const CalEvent&)> action;
    QHash<QString, QString> answered;
    std::optional<Rhythm> rhythm;
    QList<CalEvent> ahead;
    QList<PanelNotice> notices;

    // Today as the store holds it now. The look-ups ask the store when called, so the store
    // must outlive the model.
    static DayModel live(const Store& store);

    // The timed event in progress that ends first (the first of equal ends).
    [[nodiscard]] std::optional<CalEvent> current() const;
    // Today's events still to start, in today's order.
    [[nodiscard]] QList<CalEvent> upcoming() const;
    // Today's events that are over, in today's order.
    [[nodiscard]] QList<CalEvent> done() const;
    [[nodiscard]] DayRowStyle style(const CalEvent& event) const;

    // The timed events of the seven days after the day of `now`, in start order.
    [[nodiscard]] static QList<CalEvent> aheadOf(Date now, const QList<CalEvent>& events);
};
