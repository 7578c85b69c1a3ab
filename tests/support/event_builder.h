#pragma once

// The one way the suites make the events they feed in: a test names what matters to it and the
// rest stays as a plain event has it (titled by its id, from the system calendar, no people).
// It converts to a CalEvent wherever one is expected:
//     const CalEvent call = EventBuilder("c1").titled("Design sync").lasting(start, 1800).call();

#include "core/cal_event.h"

#include <QStringList>

class EventBuilder {
public:
    explicit EventBuilder(const QString& id) { made_.id = id; made_.title = id; }
    // Goes on from an event a test already has.
    explicit EventBuilder(const CalEvent& from) : made_(*from) {}

    EventBuilder& titled(const QString& title) { made_.title = title; return *this; }
    EventBuilder& from(Date start, Date end) { made_.start = start; made_.end = end; return *this; }
    EventBuilder& lasting(Date start, double seconds) { return from(start, start + seconds); }
    EventBuilder& allDay(bool isAllDay = true) { made_.isAllDay = isAllDay; return *this; }
    EventBuilder& in(const QString& calendarID, const QString& calendarName = QString())
    {
        made_.calendarID = calendarID;
        made_.calendarName = calendarName;
        return *this;
    }
    EventBuilder& call(const QString& link = QStringLiteral("https://meet.google.com/abc-defg-hij"))
    {
        made_.conferenceURL = link;
        return *this;
    }
    EventBuilder& placed(const QString& location) { made_.location = location; return *this; }
    EventBuilder& repeating(bool repeats = true) { made_.repeats = repeats; return *this; }
    EventBuilder& uid(const QString& iCalUID) { made_.iCalUID = iCalUID; return *this; }
    EventBuilder& answered(const QString& response) { made_.myResponse = response; return *this; }
    EventBuilder& source(CalEvent::Source source) { made_.source = source; return *this; }
    // An event of a Google account; `eventID` is Google's own id for it.
    EventBuilder& google(const std::optional<QString>& account, const QString& eventID)
    {
        made_.source = CalEvent::Source::google;
        made_.account = account;
        made_.googleEventID = eventID;
        return *this;
    }
    EventBuilder& with(const CalEvent::Person& person) { made_.people.append(person); return *this; }
    // `count` other people, named from a fixed list, with addresses at example.com.
    EventBuilder& guests(int count)
    {
        static const QStringList names{"Ann Lee", "Bo Chen", "Cy Park", "Di Ng", "Ed Roe", "Flo Yu"};
        for (int i = 0; i < count; ++i)
            with(guest(names[i % names.size()]));
        return *this;
    }

    // A person called `name`, with an address made from it.
    static CalEvent::Person guest(const QString& name)
    {
        CalEvent::Person person;
        person.name = name;
        person.email = name.toLower() + QStringLiteral("@example.com");
        return person;
    }

    [[nodiscard]] CalEvent build() const { return CalEvent(made_); }
    operator CalEvent() const { return CalEvent(made_); } // NOLINT(google-explicit-constructor): reads as a value

private:
    CalEvent::Data made_;
};
