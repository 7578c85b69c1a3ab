#pragma once

#include "base/date.h"

#include <QList>
#include <QString>

#include <optional>

// Which call the join hot key joins: the first one running now, else the first that starts
// within ten minutes.
namespace JoinNow {

// One of today's timed events as the choice sees it, in the store's order.
struct Candidate {
    QString id;
    Date start;
    Date end;
    bool isAllDay = false;
    // Its meeting link joins a call.
    bool isCall = false;
};

// How soon a call may start and still be joined from the hot key, in seconds.
constexpr double lead = 600;

// The id of the call to join, or nothing.
std::optional<QString> pick(const QList<Candidate>& today, Date now);

} // namespace JoinNow
