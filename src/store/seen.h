#pragma once

#include "base/date.h"
#include "base/optional_text.h"
#include "core/cal_event.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// One watched event as the change watch remembers it between refreshes: enough to recognise it
// again and to ask its own source what became of it. Seen of an event, it is that event's own
// data, shared: the index of thousands of meetings costs little beside the meetings themselves.
// Read from the change file, it holds just what was seen.
class Seen final {
public:
    Seen() = default;
    explicit Seen(const CalEvent& event) : event_(event), hasSource_(true) {}
    Seen(QString title, QString calendarID, Date start, OptionalText uid, std::optional<CalEvent::Source> source,
         OptionalText account, OptionalText googleID);

    [[nodiscard]] const QString& title() const { return event_->title; }
    [[nodiscard]] const QString& calendarID() const { return event_->calendarID; }
    [[nodiscard]] Date start() const { return event_->start; }
    [[nodiscard]] const OptionalText& uid() const { return event_->iCalUID; }
    [[nodiscard]] std::optional<CalEvent::Source> source() const
    {
        return hasSource_ ? std::optional(event_->source) : std::nullopt;
    }
    [[nodiscard]] const OptionalText& account() const { return event_->account; }
    [[nodiscard]] const OptionalText& googleID() const { return event_->googleEventID; }

    // Keys "title", "calendarID", "start" (required), "uid", "source", "account", "googleID".
    [[nodiscard]] QJsonObject toJson() const;
    // With `shown`, the event the entry was seen of as it shows now: an entry that still tells
    // what it shows is that event's data; any other takes the texts it has in common with it.
    static std::optional<Seen> fromJson(const QJsonValue& value, const CalEvent* shown = nullptr);

    bool operator==(const Seen& other) const;

private:
    CalEvent event_;
    bool hasSource_ = false;
};

// The watch index: event id to what was seen of it.
using SeenIndex = QHash<QString, Seen>;
