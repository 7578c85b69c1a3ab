/*
 * Turns day offsets and clock times into calendar events and bundles them into scenarios. Times
 * are worked out from the base moment or another anchor, always through the builder's calendar,
 * and every new event goes through `ev`, which takes the next identifier and applies the options.
 * The counter is the only state that changes after construction, so the order of calls decides
 * which id an event gets.
 */
#include "devmodes/stress/scenario_builder.h"

#include "devmodes/checks/sample_event.h"
#include "devmodes/pictures/sample_calendar.h"

namespace Stress {

namespace {

const QString accepted = QStringLiteral("accepted");
const QString declinedAnswer = QStringLiteral("declined");

CalEvent::Person person(const QString& name, const std::optional<QString>& email, bool isSelf, const QString& response)
{
    return {name, email, isSelf, response};
}

// Gives count + 1 entries, since the user is added last; `ev` skips the call for 0, which leaves
// such an event without even the user's entry.
QList<CalEvent::Person> attendees(int count, bool declined)
{
    QList<CalEvent::Person> people;
    for (int k = 0; k < count; ++k)
        people.append(person(QStringLiteral("Person %1").arg(k),
                             QStringLiteral("p%1@").arg(k) + ScenarioBuilder::domain, false, accepted));
    people.append(person(QStringLiteral("Me"), ScenarioBuilder::me, true, declined ? declinedAnswer : accepted));
    return people;
}

} // namespace

// The base is computed from the member, because the parameter has already been moved from. That
// relies on calendar_ being declared before base_.
ScenarioBuilder::ScenarioBuilder(DayCalendar calendar, Date now)
    : calendar_(std::move(calendar))
    , base_(calendar_.settingTime(now, 10, 7))
{
}

// The day moves first and the clock is set afterwards, so the anchor's own time of day drops out:
// from 31 December 22:30, at(4, 9, 0) gives 4 January 9:00.
Date ScenarioBuilder::at(int day, int hour, int minute, std::optional<Date> anchor) const
{
    return calendar_.settingTime(calendar_.addingDays(anchor.value_or(base_), day), hour, minute);
}

Date ScenarioBuilder::startOfDay(int day) const
{
    return calendar_.addingDays(calendar_.startOfDay(base_), day);
}

Date ScenarioBuilder::fixed(int year, int month, int day, int hour, int minute) const
{
    return calendar_.date(year, month, day, hour, minute);
}

QString ScenarioBuilder::nextID()
{
    return QStringLiteral("e%1").arg(++counter_);
}

CalEvent ScenarioBuilder::ev(const QString& title, Date start, Date end, const QString& cal, const Options& options)
{
    CalEvent event = sampleEvent(nextID(), title, start, end, cal, Snapshots::capitalised(cal));
    CalEvent::Data& data = event.edit();
    data.isAllDay = options.allDay;
    data.location = options.place;
    data.notes = options.notes;
    data.account = me;
    // With no people and no refusal, neither branch below sets a response. A refusal wins over the
    // people count.
    if (options.people > 0)
        data.people = attendees(options.people, options.declined);
    data.organizerSelf = options.organizer;
    if (options.declined)
        data.myResponse = declinedAnswer;
    else if (options.people > 0)
        data.myResponse = accepted;
    data.repeats = options.repeats;
    return event;
}

CalEvent ScenarioBuilder::ev(const QString& title, Date start, Date end, const QString& cal)
{
    return ev(title, start, end, cal, Options());
}

QList<CalEvent> ScenarioBuilder::routine(const QString& title, int hour, int minute, int minutes, int firstDay,
                                         int lastDay, const QString& cal, Date from)
{
    QList<CalEvent> series;
    for (int day = firstDay; day <= lastDay; ++day) {
        const Date start = at(day, hour, minute, from);
        // The end is counted in elapsed seconds, 15 minutes being 900, so an event keeps its true
        // length even across a clock change.
        series.append(ev(title, start, start + minutes * 60.0, cal, {.repeats = true}));
    }
    return series;
}

CalEvent ScenarioBuilder::numberedEvent(int i)
{
    // For i = 12 the day is 12 % 7 - 1 = 4 after the base and the hour 12 % 10 + 8 = 10, so it
    // runs from 10:00 to 11:00. The latest possible end is 18:00.
    const Date day = calendar_.addingDays(base_, i % 7 - 1);
    const QString cal = QStringLiteral("calendar-%1@").arg(i) + domain;
    return ev(QStringLiteral("Cal %1 thing").arg(i), calendar_.settingTime(day, i % 10 + 8, 0),
              calendar_.settingTime(day, i % 10 + 9, 0), cal);
}

QList<CalEvent> ScenarioBuilder::oneAttendee(QList<CalEvent> events)
{
    // The whole attendee list is replaced, so a user's entry would go too, while myResponse stays
    // as `ev` left it.
    for (CalEvent& event : events)
        event.edit().people = {person(QStringLiteral("Ines"), std::nullopt, false, accepted)};
    return events;
}

Scenario ScenarioBuilder::scenario(const QString& name, Date now, QList<CalEvent> events,
                                   QHash<QString, bool> choices) const
{
    return {name, now, std::move(events), calendar_.zone(), std::move(choices)};
}

} // namespace Stress
