#pragma once

#include "base/date.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One meeting that somebody else moved or cancelled, as the change watch reports it.
struct Change {
    enum class Kind { moved, cancelled };

    Kind kind = Kind::moved;
    QString title;
    QString calendarID;
    QString eventID;
    Date start;    // the new start of a move; the start a cancelled meeting had
    Date oldStart;
    int count = 1; // occurrences of one series folded into this report
    Date noticed;

    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(const QString& name);

    // The kind, "-", the event id, "-", the start in whole seconds since 1970: the identity under
    // which the report is found and its notice dismissed.
    [[nodiscard]] QString id() const;
    // The time the report is about: the new start of a move, the old start of a cancellation.
    [[nodiscard]] Date relevantTime() const { return kind == Kind::moved ? start : oldStart; }
    // Still worth showing: about a time after now, and noticed less than 48 hours ago.
    [[nodiscard]] bool isOpen(Date now) const;

    // "Moved: Budget review to tomorrow at 3:00 PM." or "Cancelled: Daily sync, 9:30 AM on 3 days."
    [[nodiscard]] QString headline(Date now) const;
    // When the report is about: a series as "9:30 AM on 3 days", else as `when(date, now)`.
    [[nodiscard]] QString when(Date now) const;
    // "today at 3:00 PM", "tomorrow at …", the weekday within a week ("Friday at …"), else the
    // month and day ("Mar 5 at …").
    static QString when(Date date, Date now);

    // Keys "kind", "title", "calendarID", "eventID", "start", "oldStart", "count", "noticed";
    // every one required, "count" a whole number.
    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<Change> fromJson(const QJsonValue& value);

    bool operator==(const Change&) const = default;
};
