#pragma once

#include "widget/shared/widget_day.h"

#include <QList>
#include <QString>

// The list beside or below the focus in the larger faces: the rest of today, the hours left
// free between events and the first events of the following days, cut to the slots there are.
namespace WidgetRowPlan {

struct Row {
    enum class Kind { event, free, turnover, more };
    Kind kind = Kind::event;
    WidgetDay::Item item; // event
    int minutes = 0;      // free: whole minutes of the gap
    QString id;           // free: the event that ends the gap
    QString label;        // turnover: the day heading
    int count = 0;        // more: the events left out

    // Keeps a row recognisable from one drawing to the next.
    [[nodiscard]] QString identity() const;
    bool operator==(const Row&) const = default;
};

// At most `slots` rows; free-time rows only when `free` is set.
QList<Row> plan(const WidgetDay& day, int slots, bool free);

} // namespace WidgetRowPlan
