#pragma once

#include "core/cal_event.h"
#include "core/calendar_shape.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One calendar: identified by `id` ("a:" or "g:" and the source's own calendar id, the same text
// as CalEvent::calendarID), equal and hashed over all five fields.
struct CalInfo {
    QString id;
    QString name;
    QString account;
    CalEvent::Source source = CalEvent::Source::system;
    CalendarShape shape;

    // Holidays, birthdays and copies moved from another calendar: shown only as all-day items,
    // never alerting, never taking a pen. The name, lower-cased, holds "holiday" or "birthday"
    // or begins with "transferred from".
    [[nodiscard]] bool isNoise() const;

    // Keys "id", "name", "account", "source", "shape" (the shape's raw value); all required.
    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<CalInfo> fromJson(const QJsonValue& value);
    [[nodiscard]] static QJsonArray toJson(const QList<CalInfo>& calendars);
    // Fails whole when any element fails.
    static std::optional<QList<CalInfo>> listFromJson(const QJsonValue& value);

    bool operator==(const CalInfo&) const = default;
};

size_t qHash(const CalInfo& calendar, size_t seed = 0) noexcept;
