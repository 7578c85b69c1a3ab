#pragma once

#include "core/cal_event.h"

#include <QList>

// The web site's sample calendar: a user's routine over seven weeks around the sample Friday,
// then one busy week of one-off events and a birthday; 203 events, the same on every read.
namespace Snapshots {

QList<CalEvent> siteEvents();

} // namespace Snapshots
