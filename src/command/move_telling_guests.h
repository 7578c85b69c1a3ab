#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class CommandAlerts;
class Store;

// The one road of a move to the store, from the command bar and from the week's drag: asks
// whether a repeating event changes once or from now on (when `future` is none), asks the
// organiser of a Google event with guests whether they are told, and saves. A message for the
// user, or none on success.
QCoro::Task<std::optional<QString>> moveTellingGuests(Store& store, CommandAlerts& alerts, CalEvent event, Date start,
                                                      Date end, std::optional<QString> title,
                                                      std::optional<bool> future);

// The guests' short names of the tell-guests question: the first three, then " and 4 more".
QString guestNames(const CalEvent& event);
