#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "reading/rhythm.h"
#include "reading/travel.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class Defaults;

// How each event alerts, and which single alert is due now. Pure: the answers depend only on
// the arguments and the alert settings at the moment of the call.
namespace Alerts {

struct Plan {
    enum class Kind { call, leave, soon, none };
    Kind kind = Kind::none;
    std::optional<Date> at;      // when the alert starts showing (for leave: the leave time)
    std::optional<Date> warn;    // the heads-up before leaving
    std::optional<Date> leaveBy;
    Travel::Trip trip;           // noPlace where travel played no part
    QString words;               // the sentence that states the alert
    std::optional<QString> why;  // a second line that explains it
    bool wantsLocation = false;  // the detail view should offer to switch the location on
    bool operator==(const Plan&) const = default;
};

// "quietCalendars": calendar ids whose events get no alert.
inline const QString quietCalendarsKey = QStringLiteral("quietCalendars");

using TripOf = std::function<Travel::Trip(const CalEvent&)>;

[[nodiscard]] Plan plan(const CalEvent& event, Date now, const Rhythm& rhythm, const Travel::Trip& trip,
                        const Defaults& defaults);
[[nodiscard]] Plan plan(const CalEvent& event, Date now, const Rhythm& rhythm, const Travel::Trip& trip);
// "when it starts", "5 min before", "1 hr before", "1 hr 30 min before".
[[nodiscard]] QString lead(int minutes);

} // namespace Alerts

// The one alert due now, with its event and plan.
struct Moment {
    // Also the rank: a lower kind wins.
    enum class Kind { call, leave, warn, soon };
    Kind kind = Kind::soon;
    CalEvent event;
    std::optional<Alerts::Plan> plan;
    bool operator==(const Moment&) const = default;
};

namespace Alerts {

// The put-off id of a warning, as against the event's own alert.
[[nodiscard]] inline QString warnId(const QString& eventId) { return eventId + QStringLiteral("#warn"); }

[[nodiscard]] std::optional<Moment> due(Date now, const QList<CalEvent>& events, const Rhythm& rhythm,
                                        const QSet<QString>& done, const QSet<QString>& joined,
                                        const TripOf& trip, const Defaults& defaults);
[[nodiscard]] std::optional<Moment> due(Date now, const QList<CalEvent>& events, const Rhythm& rhythm,
                                        const QSet<QString>& done, const QSet<QString>& joined,
                                        const TripOf& trip);

// Whether a moment offers directions: it is not a call, its event has a physical place, and the
// plan does not find the user already there.
[[nodiscard]] bool offersDirections(const Moment& moment);

} // namespace Alerts
