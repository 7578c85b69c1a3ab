#pragma once

#include <QString>

#include <optional>

// An account: a folder of calendar folders, or the root itself for calendars directly under it.
struct StoreSource {
    enum class Type { Local = 0, CalDAV = 2 };

    QString sourceIdentifier; // the account folder relative to the root; empty for the root
    QString title;
    Type type = Type::CalDAV;
    bool operator==(const StoreSource&) const = default;
};

// A calendar: a folder of .ics files. Its identifier is its path relative to the root.
struct StoreCalendar {
    QString calendarIdentifier;
    QString title;
    StoreSource source;
    std::optional<QString> color;
    bool allowsContentModifications = false;
    bool operator==(const StoreCalendar&) const = default;
};
