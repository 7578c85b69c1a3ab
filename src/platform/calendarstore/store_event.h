#pragma once

#include "base/date.h"
#include "platform/calendarstore/recurrence_rule.h"
#include "platform/calendarstore/store_calendar.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

// A person on an event. `url` is the calendar address as written ("mailto:…").
struct VdirParticipant {
    // Participation states, numbered as the rest of Kelvoy reads them.
    enum Status { Unknown = 0, Pending = 1, Accepted = 2, Declined = 3, Tentative = 4,
                  Delegated = 5, Completed = 6, InProcess = 7 };

    std::optional<QString> name;
    QString url;
    bool isCurrentUser = false;
    int participantStatus = Unknown;
    bool operator==(const VdirParticipant&) const = default;
};

// One event as the store hands it out: a single event, or one occurrence of a series (each
// occurrence of a series is its own value with its own start). Changing the fields and passing
// it to `CalendarStore::save` writes it back.
struct VdirEvent {
    std::optional<QString> title; // absent and empty are different things
    Date startDate;
    Date endDate;
    bool isAllDay = false;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QString> url;
    VdirCalendar calendar;
    std::optional<VdirParticipant> organizer;
    QList<VdirParticipant> attendees;
    QList<RecurrenceRule> recurrenceRules;
    std::optional<QString> uid; // the iCalendar UID
    std::optional<QString> fileId;    // calendar identifier + "/" + file name
    std::optional<QTimeZone> timeZone;         // none: floating, or all-day
    // Where the occurrence sits in its series (its original start), for saving and removing
    // one occurrence or the rest of a series; the event's own start for a single event.
    std::optional<Date> occurrenceDate;
    // Which VEVENT of its file (from 0) an event without a UID is, to find it again by.
    std::optional<int> filePosition;

    [[nodiscard]] bool hasRecurrenceRules() const { return !recurrenceRules.empty(); }
    bool operator==(const VdirEvent&) const = default;
};
