#pragma once

#include "core/cal_event.h"

#include <QString>

// Kelvoy's ids of events and calendars carry their source in front: "a:" for the system
// calendar, "g:" for Google, then the source's own id. The stored files keep these texts.
namespace SourceId {

// The source's own id with the source's prefix in front.
[[nodiscard]] QString make(CalEvent::Source source, const QString& own);
// The source's own id: the prefix taken off, an id without it returned unchanged.
[[nodiscard]] QString own(CalEvent::Source source, const QString& id);

} // namespace SourceId
