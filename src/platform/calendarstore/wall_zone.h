#pragma once

#include "base/date.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <optional>

// How the wall-clock times of one iCalendar date-time map to moments: floating (the local
// zone), UTC, a zone the system knows, or a zone defined only inside the file (a VTIMEZONE
// whose name the system does not know). Dates without a time are local days in every case.
// Use with IcalLock held: a zone from the file lives only as long as its parsed calendar.
class WallZone final {
public:
    static WallZone floating(const QTimeZone& local) { return WallZone(local, nullptr, false); }
    static WallZone system(const QTimeZone& zone, const QTimeZone& local, QByteArray tzid = {})
    {
        return WallZone(local, nullptr, true, zone, tzid.isEmpty() ? zone.id() : std::move(tzid));
    }
    static WallZone utc(const QTimeZone& local) { return system(QTimeZone::utc(), local); }
    static WallZone fromFile(icaltimezone* zone, const QTimeZone& local, QByteArray tzid)
    {
        return WallZone(local, zone, true, {}, std::move(tzid));
    }

    // The zone of a date-time property: its "Z", else its TZID (a system zone, a Windows zone
    // name, a zone path ending in a system name, else the file's VTIMEZONE), else floating.
    static WallZone of(icalproperty* property, icalcomponent* calendar, const QTimeZone& local);

    [[nodiscard]] Date toDate(const icaltimetype& wall) const;
    [[nodiscard]] icaltimetype toWall(Date date, bool isDate) const;
    // The zone an event reports: none when floating.
    [[nodiscard]] std::optional<QTimeZone> timeZone() const;
    [[nodiscard]] bool isFloating() const { return !zoned_; }
    [[nodiscard]] bool isUtc() const { return zoned_ && !fileZone_ && zone_.id() == "UTC"; }
    // The zone's name as the file writes it in TZID (empty when floating).
    [[nodiscard]] const QByteArray& tzid() const { return tzid_; }
    [[nodiscard]] const QTimeZone& local() const { return local_; }

    // The system zone a TZID names, by the rules above (without the file's own zones).
    static std::optional<QTimeZone> systemZone(const QByteArray& tzid);

private:
    WallZone(QTimeZone local, icaltimezone* fileZone, bool zoned, QTimeZone zone = {}, QByteArray tzid = {})
        : local_(std::move(local)), zone_(std::move(zone)), tzid_(std::move(tzid)), fileZone_(fileZone),
          zoned_(zoned) {}

    QTimeZone local_;
    QTimeZone zone_;
    QByteArray tzid_;
    icaltimezone* fileZone_ = nullptr;
    bool zoned_ = false;
};
