#pragma once

#include "base/date.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// One calendar event as every part of Kelvoy sees it, whatever its source. A plain value:
// identified by `id`, but equal and hashed over all 22 fields, so two copies of one event differ
// as soon as anything in them differs (that is how a refresh tells whether anything changed).
// Strings are kept exactly as the source gave them.
struct CalEvent {
    // One attendee. `response` is "needsAction", "accepted", "declined" or "tentative".
    struct Person {
        std::optional<QString> name;
        std::optional<QString> email;
        bool isSelf = false;
        std::optional<QString> response;

        // A short name: the first word of the name, else the address's part before "@"
        // capitalised, else "Someone".
        [[nodiscard]] QString first() const;

        [[nodiscard]] QJsonObject toJson() const;
        static std::optional<Person> fromJson(const QJsonValue& value);
        bool operator==(const Person&) const = default;
    };

    enum class Source { google, system };

    QString id;
    QString title;
    Date start;
    Date end;
    bool isAllDay = false;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QString> url;
    Source source = Source::system;
    std::optional<QString> account;
    QString calendarID;
    QString calendarName;
    QList<Person> people;
    bool organizerSelf = false;
    std::optional<QString> myResponse;
    std::optional<QString> conferenceURL;
    std::optional<QString> dialIn;
    std::optional<QString> webLink;
    std::optional<QString> iCalUID;
    std::optional<QString> googleEventID;
    bool isReminder = false;
    // Absent when the source does not say; readers take absent as false.
    std::optional<bool> repeats;

    // Whether the user declined the invitation; such events never count as the user's time.
    [[nodiscard]] bool declined() const { return myResponse && *myResponse == u"declined"; }
    // The attendees other than the user, in stored order.
    [[nodiscard]] QList<Person> others() const;

    // One sentence for screen readers saying what, when, where, with whom and from which
    // calendar; times are said in `zone` when its offset differs from this computer's.
    [[nodiscard]] QString spoken(bool routine, bool next, const std::optional<QTimeZone>& zone) const;

    // The stored form: field names as keys, dates as seconds since 2001, absent optionals left
    // out. Reading is strict and whole: any fault fails the record (see JsonReader).
    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<CalEvent> fromJson(const QJsonValue& value);
    [[nodiscard]] static QJsonArray toJson(const QList<CalEvent>& events);
    // Fails whole when any element fails.
    static std::optional<QList<CalEvent>> listFromJson(const QJsonValue& value);

    static QString sourceName(Source source);
    static std::optional<Source> sourceFromName(const QString& name);

    bool operator==(const CalEvent&) const = default;
};

size_t qHash(const CalEvent::Person& person, size_t seed = 0) noexcept;
size_t qHash(const CalEvent& event, size_t seed = 0) noexcept;
