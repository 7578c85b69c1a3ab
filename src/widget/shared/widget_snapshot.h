#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the desktop widget shows, written by the main program as "widget.json" in the folder it
// shares with the widget program; the widget never reads calendars. Dates in this file are
// seconds since 1970, unlike Kelvoy's own files.
struct WidgetSnapshot {
    // One timed event the widget may show.
    struct Item {
        QString id;
        QString title;
        Date start;
        Date end;
        std::optional<QString> service; // the call service's name, only for a call
        bool isCall = false;
        std::optional<QString> place;   // a physical place to go to
        std::optional<Date> leaveBy;
        int shape = 0;                  // the calendar's marker, a CalendarShape raw value
        int others = 0;                 // attendees besides the user
        // Optional only so that older files still read; the main program always writes them.
        std::optional<QString> head;
        std::optional<bool> usual;
        std::optional<bool> ground;

        // What the event itself tells: its times, its call service when the link is a call,
        // its place and the number of other attendees; the rest is left to the caller.
        static Item of(const CalEvent& event);

        [[nodiscard]] QJsonObject toJson() const;
        static std::optional<Item> fromJson(const QJsonValue& value);
        bool operator==(const Item&) const = default;
    };

    Date written;
    QList<Item> items;
    std::optional<QStringList> allDay; // absent rather than empty
    std::optional<double> latitude;
    std::optional<double> longitude;   // present exactly when latitude is

    [[nodiscard]] QJsonObject toJson() const;
    // Strict: a missing required key or a value of the wrong type fails the whole snapshot.
    static std::optional<WidgetSnapshot> fromJson(const QJsonValue& value);

    // "widget.json" in the shared folder.
    static QString filePath();
    // The file's bytes, given the encoded form of each item (see `form`), in order.
    [[nodiscard]] QByteArray encode(const QList<QByteArray>& itemForms) const;
    // An item's encoded form.
    [[nodiscard]] static QByteArray form(const Item& item);
    // Replaces the file whole and atomically; a failure leaves the old file and is not reported.
    void write() const;
    // The same, with the file's bytes.
    static void write(const QByteArray& bytes);
    // The snapshot in the file, or none when it is missing or does not read.
    static std::optional<WidgetSnapshot> load();
};
