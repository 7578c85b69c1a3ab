#pragma once

#include "devmodes/stress/stress_scenario.h"

#include <optional>

namespace Stress {

// The building blocks every scenario uses: the base moment (today at 10:07), one identifier
// counter for the whole build, the day-and-clock function and the event makers. Builders pass
// every pair of dates on as computed: an end before its start is not refused.
class ScenarioBuilder final {
public:
    // The user's own sample address: the account of every event and the user's attendee entry.
    static inline const QString me = QStringLiteral("me@example.com");
    static inline const QString domain = QStringLiteral("example.com");

    struct Options {
        bool allDay = false;
        std::optional<QString> place = std::nullopt;
        int people = 0;
        std::optional<bool> repeats = std::nullopt;
        bool declined = false;
        std::optional<QString> notes = std::nullopt;
        bool organizer = false;
    };

    ScenarioBuilder(DayCalendar calendar, Date now);

    [[nodiscard]] const DayCalendar& calendar() const { return calendar_; }
    [[nodiscard]] Date base() const { return base_; }

    // `day` days after the anchor, then the clock set to hour:minute:00.
    [[nodiscard]] Date at(int day, int hour, int minute, std::optional<Date> anchor = std::nullopt) const;
    // The start of today moved by whole days.
    [[nodiscard]] Date startOfDay(int day) const;
    // A wall time in the calendar's zone.
    [[nodiscard]] Date fixed(int year, int month, int day, int hour, int minute = 0) const;

    CalEvent ev(const QString& title, Date start, Date end, const QString& cal, const Options& options);
    CalEvent ev(const QString& title, Date start, Date end, const QString& cal);
    // One repeating event a day for every day offset from `firstDay` to `lastDay`, after `from`.
    QList<CalEvent> routine(const QString& title, int hour, int minute, int minutes, int firstDay, int lastDay,
                            const QString& cal, Date from);
    // "Cal <i> thing": an hour on one of the seven days from yesterday, in a calendar of its own.
    CalEvent numberedEvent(int i);
    // The events with their attendees replaced by one sample person; nothing else changes.
    static QList<CalEvent> oneAttendee(QList<CalEvent> events);

    // A scenario at home in the calendar's zone.
    [[nodiscard]] Scenario scenario(const QString& name, Date now, QList<CalEvent> events,
                                    QHash<QString, bool> choices = {}) const;

private:
    QString nextID();

    DayCalendar calendar_;
    Date base_;
    qint64 counter_ = 0;
};

} // namespace Stress
