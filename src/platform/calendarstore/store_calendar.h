#pragma once

#include <QString>

#include <optional>

// An account: a folder of calendar folders, or the root itself for calendars directly under it.
struct VdirAccount {
    enum class Type { Local = 0, CalDAV = 2 };

    QString accountFolder; // the account folder relative to the root; empty for the root
    QString title;
    Type type = Type::CalDAV;
    bool operator==(const VdirAccount&) const = default;
};

// A calendar: a folder of .ics files. Its identifier is its path relative to the root.
struct VdirCalendar {
    QString calendarPath;
    QString title;
    VdirAccount source;
    std::optional<QString> color;
    bool writable = false;
    bool operator==(const VdirCalendar&) const = default;
};
