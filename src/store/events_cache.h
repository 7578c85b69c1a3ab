#pragma once

#include "base/date.h"
#include "base/saved_file.h"
#include "core/cal_event.h"
#include "core/cal_info.h"
#include "core/kept_forms.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>

#include <optional>

// The events cache "events.json": read at start so the last known events show at once, written
// after every pass that changed them. Written whole, atomically and privately, or not at all
// (logged); a file that cannot be read or decoded counts as none.
class EventsCache final {
public:
    // The file's content.
    struct Shape {
        QList<CalEvent> events;
        QList<CalInfo> calendars;
        Date saved;
        // The file's bytes, given the encoded form of each of `events`, in order.
        [[nodiscard]] QByteArray encode(const QList<QByteArray>& eventForms) const;
        static std::optional<Shape> fromJson(const QJsonValue& value);
    };

    // "events.json" in the application's own folder.
    static QString path();

    [[nodiscard]] static std::optional<Shape> read();
    // Writes the events and calendars as saved at `saved`.
    void save(const QList<CalEvent>& events, const QList<CalInfo>& calendars, Date saved);

private:
    // The events as last saved, and the encoded form of each.
    KeptForms<CalEvent> forms_;
    SavedFile file_{QStringLiteral("events cache")};
};
