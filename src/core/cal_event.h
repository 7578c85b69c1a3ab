#pragma once

#include "base/date.h"
#include "base/optional_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QTimeZone>

#include <optional>

// One calendar event as every part of Kelvoy sees it, whatever its source. A value: identified by
// `id`, but equal and hashed over all 22 fields, so two copies of one event differ as soon as
// anything in them differs (that is how a refresh tells whether anything changed). Strings are
// kept exactly as the source gave them.
//
// The fields are shared between copies and never change under a reader: an event sits in many
// lists at once (the store's, each day's, the week's blocks), so a copy costs a pointer and a
// reference count. Read with `event->title`; change with `event.edit().title = ...`, which first
// gives this copy data of its own.
class CalEvent {
public:
    // One attendee. `response` is "needsAction", "accepted", "declined" or "tentative".
    struct Person {
        OptionalText name;
        OptionalText email;
        bool isSelf = false;
        OptionalText response;

        // A short name: the first word of the name, else the address's part before "@"
        // capitalised, else "Someone".
        [[nodiscard]] QString first() const;

        [[nodiscard]] QJsonObject toJson() const;
        static std::optional<Person> fromJson(const QJsonValue& value);
        bool operator==(const Person&) const = default;
    };

    enum class Source { google, system };

    // The reference count says nothing about the event, so it never makes two events unequal.
    struct Counted : QSharedData {
        bool operator==(const Counted&) const { return true; }
    };

    struct Data : Counted {
        // The few small fields first, in the reference count's shadow: spread among the texts,
        // each would take eight bytes, and thousands of events stay in memory.
        Source source = Source::system;
        bool isAllDay = false;
        bool organizerSelf = false;
        bool isReminder = false;
        // Absent when the source does not say; readers take absent as false.
        std::optional<bool> repeats;
        Date start;
        Date end;
        QString id;
        QString title;
        OptionalText location;
        OptionalText notes;
        OptionalText url;
        OptionalText account;
        QString calendarID;
        QString calendarName;
        QList<Person> people;
        OptionalText myResponse;
        OptionalText conferenceURL;
        OptionalText dialIn;
        OptionalText webLink;
        OptionalText iCalUID;
        OptionalText googleEventID;

        bool operator==(const Data&) const = default;
    };

    // An event with every field at its default; all such events share one Data.
    CalEvent();
    explicit CalEvent(Data data);
    // A moved-from event holds no fields: it may only be given a new value or destroyed.

    const Data* operator->() const { return d_.constData(); }
    const Data& operator*() const { return *d_; }
    // The fields of this copy alone, to change; other copies keep what they had. A copy made
    // afterwards shares them again, so the reference is for changes made before any copy.
    Data& edit() { return *d_.data(); }

    // Whether the user declined the invitation; such events never count as the user's time.
    [[nodiscard]] bool declined() const { return d_->myResponse && *d_->myResponse == u"declined"; }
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

    // Copies of one event share their data, so most comparisons end at the pointer.
    bool operator==(const CalEvent& other) const { return d_ == other.d_ || *d_ == *other.d_; }

private:
    QSharedDataPointer<Data> d_;
};

Q_DECLARE_TYPEINFO(CalEvent, Q_RELOCATABLE_TYPE);

size_t qHash(const CalEvent::Person& person, size_t seed = 0) noexcept;
size_t qHash(const CalEvent& event, size_t seed = 0) noexcept;
