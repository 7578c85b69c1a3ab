#pragma once

#include <QDateTime>
#include <QString>

#include <compare>

// A moment in time: seconds since 2001-01-01 00:00:00 UTC, the form every stored file keeps.
// Arithmetic is in plain seconds; anything that speaks of days or wall clocks goes through
// DayCalendar, which knows the zone.
class Date final {
public:
    // Seconds between 1970-01-01 and 2001-01-01, both UTC.
    static constexpr double unixOffset = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReference) : seconds_(secondsSinceReference) {}

    static Date now();
    static constexpr Date fromUnix(double secondsSince1970) { return Date(secondsSince1970 - unixOffset); }
    static Date fromQDateTime(const QDateTime& dateTime);
    // The distant past and future, for open-ended comparisons.
    static constexpr Date distantPast() { return Date(-63114076800.0); }
    static constexpr Date distantFuture() { return Date(63113904000.0); }

    [[nodiscard]] constexpr double secondsSinceReference() const { return seconds_; }
    [[nodiscard]] constexpr double unix() const { return seconds_ + unixOffset; }
    // Whole seconds since 1970, rounded down.
    [[nodiscard]] qint64 unixSeconds() const;
    [[nodiscard]] QDateTime toQDateTime() const;   // in UTC
    [[nodiscard]] QString toIsoString() const;     // UTC, for logs and tests

    [[nodiscard]] constexpr Date adding(double seconds) const { return Date(seconds_ + seconds); }
    [[nodiscard]] constexpr double secondsSince(Date other) const { return seconds_ - other.seconds_; }

    constexpr Date operator+(double seconds) const { return adding(seconds); }
    constexpr Date operator-(double seconds) const { return adding(-seconds); }
    constexpr double operator-(Date other) const { return secondsSince(other); }
    constexpr Date& operator+=(double seconds) { seconds_ += seconds; return *this; }
    constexpr Date& operator-=(double seconds) { seconds_ -= seconds; return *this; }
    constexpr auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0;
};

size_t qHash(Date date, size_t seed = 0) noexcept;
