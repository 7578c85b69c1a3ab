#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// One watched event as the change watch remembers it between refreshes: enough to recognise it
// again and to ask its own source what became of it.
struct Seen {
    QString title;
    QString calendarID;
    Date start;
    OptionalText uid;
    std::optional<CalEvent::Source> source;
    OptionalText account;
    OptionalText googleID;

    // Keys "title", "calendarID", "start" (required), "uid", "source", "account", "googleID".
    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<Seen> fromJson(const QJsonValue& value);

    bool operator==(const Seen&) const = default;
};

// The watch index: event id to what was seen of it.
using SeenIndex = QHash<QString, Seen>;
