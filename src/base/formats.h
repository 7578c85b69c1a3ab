#pragma once

#include "base/date.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>

// Date formats of one locale, by ICU (the library the platform's own formatters use), so
// skeleton templates ("EEEd", "MMMMd") and the 12- or 24-hour style follow CLDR. Formatters are
// made once per pattern and zone and kept; every member is safe to call from any thread.
class Formats final {
public:
    enum class Width { Wide, Abbreviated, Narrow };

    // The user's formats: the locale named by LC_ALL, else LC_TIME, else LANG.
    static const Formats& current();
    static const Formats& forLocale(const QString& name);
    // The locale name the environment names, as ICU spells it ("en_US"); "en_US" for C/POSIX.
    static QString environmentLocaleName();
    // Makes `current()` use another locale (tests, and a user's explicit choice); empty resets.
    static void setCurrentLocaleName(const QString& name);

    ~Formats();
    Formats(const Formats&) = delete;
    Formats& operator=(const Formats&) = delete;

    [[nodiscard]] const QString& localeName() const { return name_; }
    [[nodiscard]] QLocale qlocale() const;

    // The locale's pattern for a skeleton, e.g. "EEEd" → "EEE d" in English.
    [[nodiscard]] QString patternFor(const QString& skeleton) const;
    // The locale's short time style, e.g. "h:mm a" or "HH:mm".
    [[nodiscard]] QString shortTimePattern() const;
    [[nodiscard]] QString amSymbol() const;
    [[nodiscard]] QString pmSymbol() const;
    [[nodiscard]] QStringList weekdayNames(Width width) const; // Sunday first
    [[nodiscard]] QStringList monthNames(Width width) const;   // January first

    // Formats with an ICU pattern in a zone (the machine's current one by default).
    [[nodiscard]] QString format(Date date, const QString& pattern, const QTimeZone& zone) const;
    [[nodiscard]] QString format(Date date, const QString& pattern) const;
    [[nodiscard]] QString formatSkeleton(Date date, const QString& skeleton, const QTimeZone& zone) const;
    [[nodiscard]] QString formatSkeleton(Date date, const QString& skeleton) const;

    // The fields a day text shows.
    enum class DayFields {
        weekdayDay,      // "Thu 5", "Do., 5."
        weekdayMonthDay, // "Thu, Oct 1", "Do., 1. Okt."
        fullWeekdayDay,  // "Thursday 5", "Donnerstag, 5."
    };
    // A day written with those fields, its weekday and day number in the order the locale's
    // dates with a month give them.
    [[nodiscard]] QString day(Date date, DayFields fields, const QTimeZone& zone) const;
    [[nodiscard]] QString day(Date date, DayFields fields) const;

    // The zone's generic long name, the same in summer and winter ("Central European Time");
    // its identifier when the locale names no such zone.
    [[nodiscard]] QString zoneName(const QTimeZone& zone) const;

private:
    explicit Formats(QString name);
    struct Cache;
    QString name_;
    std::unique_ptr<Cache> cache_;
};
