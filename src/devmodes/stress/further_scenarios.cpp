// The twelve scenarios after the first four: odd lengths and far dates, all-day spans, a large
// count, a calendar per event, trips, the turn of the year, both daylight-saving nights, the two
// ends of the day and routine choices the user made.
#include "devmodes/stress/further_scenarios.h"

#include "devmodes/stress/scenario_builder.h"

namespace Stress {

namespace {

const QString work = QStringLiteral("work");
// A calendar name passed as `cal`, not the address ScenarioBuilder::me that goes into accounts and
// attendees.
const QString me = QStringLiteral("me");
const QString gym = QStringLiteral("Gym");
const QString kualaLumpur = QStringLiteral("Kuala Lumpur, Malaysia");

// Intervals that are empty, reversed or far away, around a base of 10:07. The reversed all-day
// event starts at tomorrow's midnight and ends at today's. The dates must reach the readers as
// written here, so nothing on the way may swap or clamp them.
Scenario inverted(ScenarioBuilder& b)
{
    QList<CalEvent> events{
        b.ev(QStringLiteral("Zero length"), b.at(0, 12, 0), b.at(0, 12, 0), work),
        b.ev(QStringLiteral("Ends before it starts"), b.at(0, 15, 0), b.at(0, 14, 0), work),
        b.ev(QStringLiteral("One minute"), b.at(0, 16, 0), b.at(0, 16, 1), work),
        b.ev(QStringLiteral("Far past"), b.at(-400, 9, 0), b.at(-400, 10, 0), work),
        b.ev(QStringLiteral("Far future"), b.at(400, 9, 0), b.at(400, 10, 0), work),
        b.ev(QStringLiteral("Negative all-day"), b.calendar().startOfDay(b.at(1, 0, 0)),
             b.calendar().startOfDay(b.at(0, 0, 0)), work, {.allDay = true}),
    };
    return b.scenario(QStringLiteral("inverted"), b.base(), events);
}

Scenario allDay(ScenarioBuilder& b)
{
    QList<CalEvent> events;
    // The remainders vary start day, length and calendar independently. For i = 14 the start is
    // day 14 % 3 = 2, the length 14 % 5 + 1 = 5 days, so it ends at the start of day 7, in
    // calendar c2. Starts stay within days 0 to 2, which piles the spans on top of each other.
    for (int i = 0; i < 22; ++i)
        events.append(b.ev(QStringLiteral("All day %1").arg(i), b.startOfDay(i % 3), b.startOfDay(i % 3 + i % 5 + 1),
                           QStringLiteral("c%1").arg(i % 6), {.allDay = true}));
    // Runs over 21 days from a week ago, so it covers today and crosses week boundaries on both
    // sides.
    events.append(b.ev(QStringLiteral("Three weeks"), b.startOfDay(-7), b.startOfDay(14), work, {.allDay = true}));
    events.append(b.ev(QStringLiteral("Stay at Hotel Test Kuala Lumpur"), b.startOfDay(0), b.startOfDay(4), work,
                       {.allDay = true, .place = kualaLumpur}));
    return b.scenario(QStringLiteral("all-day"), b.base(), events);
}

// 100 overlapping hours on each of 31 days, thirteen titles in nine calendars.
Scenario huge(ScenarioBuilder& b)
{
    QList<CalEvent> events;
    // 31 days times 100 events; keep it in step with the two loops below.
    events.reserve(3100);
    for (int day = -8; day <= 22; ++day) {
        // For j = 47 the title is Busy 8, the hour 47 % 16 + 6 = 21 and the minute 517 % 60 = 37,
        // so it runs from 21:37 to 22:37 in calendar c2 with two people besides the user. Start
        // hours stay between 6 and 21, so no event crosses midnight.
        for (int j = 0; j < 100; ++j)
            events.append(b.ev(QStringLiteral("Busy %1").arg(j % 13), b.at(day, j % 16 + 6, (11 * j) % 60),
                               b.at(day, j % 16 + 7, (11 * j) % 60), QStringLiteral("c%1").arg(j % 9),
                               {.people = j % 3}));
    }
    return b.scenario(QStringLiteral("huge"), b.base(), events);
}

Scenario manyCalendars(ScenarioBuilder& b)
{
    QList<CalEvent> events;
    // The index goes into the calendar name, so the 45 events belong to 45 different calendars.
    for (int i = 0; i < 45; ++i)
        events.append(b.numberedEvent(i));
    return b.scenario(QStringLiteral("many-calendars"), b.base(), events);
}

// A flight out, three stays in three countries, a dentist at home and two board meetings during
// the first stay.
Scenario trips(ScenarioBuilder& b)
{
    // All-day ends are the midnight after the last day: the Mumbai stay covers days 5 to 7 and
    // leaves day 8 free, while the Honolulu stay ends at the very instant the Auckland one starts.
    // The dentist falls on day 6, inside the Mumbai stay but at a place in California.
    QList<CalEvent> events{
        b.ev(QStringLiteral("Flight to Tokyo (NH 7)"), b.at(2, 11, 0), b.at(2, 23, 0), work,
             {.place = QStringLiteral("San Francisco SFO")}),
        b.ev(QStringLiteral("Stay at Taj Mumbai"), b.startOfDay(5), b.startOfDay(8), work,
             {.allDay = true, .place = QStringLiteral("Apollo Bunder, Mumbai, India")}),
        b.ev(QStringLiteral("Stay at Hilton Hawaiian Village Honolulu"), b.startOfDay(9), b.startOfDay(11), work,
             {.allDay = true, .place = QStringLiteral("Honolulu, HI")}),
        b.ev(QStringLiteral("Stay at Park Hyatt Auckland"), b.startOfDay(11), b.startOfDay(14), work,
             {.allDay = true, .place = QStringLiteral("Auckland, New Zealand")}),
        b.ev(QStringLiteral("Dentist"), b.at(6, 14, 0), b.at(6, 15, 0), QStringLiteral("family"),
             {.place = QStringLiteral("41 Quillow Ave, San Jose, CA")}),
        b.ev(QStringLiteral("Board meeting"), b.at(6, 9, 0), b.at(6, 10, 0), work, {.people = 5}),
        b.ev(QStringLiteral("Board meeting"), b.at(7, 9, 0), b.at(7, 10, 0), work, {.people = 5, .organizer = true}),
    };
    // One standup a day from day -8 to day 21, 30 in all, so the series runs before, through and
    // after the stays.
    events += ScenarioBuilder::oneAttendee(b.routine(QStringLiteral("Standup"), 10, 0, 15, -8, 21, work, b.base()));
    return b.scenario(QStringLiteral("trips"), b.base(), events);
}

Scenario tripNow(ScenarioBuilder& b)
{
    // The stay began three days ago and ends at the start of day 4, so the scenario's moment lies
    // inside the trip.
    QList<CalEvent> events{b.ev(QStringLiteral("Stay at Alila Bangsar Kuala Lumpur"), b.startOfDay(-3),
                                b.startOfDay(4), work, {.allDay = true, .place = kualaLumpur})};
    events += ScenarioBuilder::oneAttendee(b.routine(QStringLiteral("Daily Sync"), 10, 30, 30, -8, 21, me, b.base()));
    return b.scenario(QStringLiteral("trip-now"), b.base(), events);
}

Scenario yearEnd(ScenarioBuilder& b)
{
    // This moment replaces the base, so every offset below has to be given `y` as its anchor;
    // without it `at` would count from today. At 22:30 the party, from 21:00 to 2:00 on 1 January,
    // is already under way.
    const Date y = b.fixed(2026, 12, 31, 22, 30);
    // Taken from `y` because the builder's own startOfDay counts from the base. Three days on from
    // 31 December the holiday ends at the start of 3 January, in the new year.
    const Date holiday = b.calendar().startOfDay(y);
    QList<CalEvent> events{
        b.ev(QStringLiteral("New Year's party"), b.at(0, 21, 0, y), b.at(1, 2, 0, y), work,
             {.place = QStringLiteral("Home")}),
        b.ev(QStringLiteral("First meeting of the year"), b.at(4, 9, 0, y), b.at(4, 10, 0, y), work, {.people = 3}),
        b.ev(QStringLiteral("Holiday"), holiday, b.calendar().addingDays(holiday, 3), work, {.allDay = true}),
    };
    events += b.routine(gym, 7, 0, 60, -10, 20, me, y);
    return b.scenario(QStringLiteral("year-end"), y, events);
}

// A night on which zones on the United States rule change their clocks: two events of that
// night, then a fortnight of gym around it.
Scenario clockChange(ScenarioBuilder& b, const QString& name, Date now, QList<CalEvent> night)
{
    // `now` is the anchor, so offsets -8 to 8 give 17 mornings centred on the change. Each start
    // is set to 7:00 on its own day, which keeps the wall time the same before and after the
    // clocks move.
    night += b.routine(gym, 7, 0, 60, -8, 8, me, now);
    return b.scenario(name, now, night);
}

// The clocks go back: 1:00 to 2:00 happens twice.
Scenario dstBack(ScenarioBuilder& b)
{
    // Under that rule 1:30 names two instants, and the calendar settles which one this is. The
    // event from 0:30 to 3:00 lasts three and a half hours although the clock shows two and a
    // half. In a zone without the change this is an ordinary night.
    const Date now = b.fixed(2026, 11, 1, 1, 30);
    return clockChange(
        b, QStringLiteral("dst-back"), now,
        {b.ev(QStringLiteral("Across the repeat hour"), b.fixed(2026, 11, 1, 0, 30), b.fixed(2026, 11, 1, 3), work),
         b.ev(QStringLiteral("After"), b.fixed(2026, 11, 1, 9), b.fixed(2026, 11, 1, 10), work)});
}

// The clocks jump forward: 2:00 to 3:00 does not exist.
Scenario dstForward(ScenarioBuilder& b)
{
    // Under that rule the event from 1:30 to 4:00 lasts only an hour and a half. The start at 2:30
    // has no matching instant, so the calendar's answer for such a time becomes the event's start;
    // its end, 3:30, is also the scenario's moment.
    const Date now = b.fixed(2026, 3, 8, 3, 30);
    return clockChange(b, QStringLiteral("dst-forward"), now,
                       {b.ev(QStringLiteral("Across the missing hour"), b.fixed(2026, 3, 8, 1, 30),
                             b.fixed(2026, 3, 8, 4), work),
                        b.ev(QStringLiteral("At 2:30 that doesn't exist"), b.fixed(2026, 3, 8, 2, 30),
                             b.fixed(2026, 3, 8, 3, 30), work)});
}

Scenario lateNight(ScenarioBuilder& b)
{
    QList<CalEvent> events = b.routine(gym, 7, 0, 60, -8, 21, me, b.base());
    // At 6:00 it comes before tomorrow's gym at 7:00, so it is the first event after midnight
    // although it was appended last.
    events.append(b.ev(QStringLiteral("Tomorrow's first"), b.at(1, 6, 0), b.at(1, 7, 0), work, {.people = 2}));
    // Only the scenario's moment moves to 23:59; the events are still placed from the base, which
    // lies on the same day.
    return b.scenario(QStringLiteral("late-night"), b.calendar().settingTime(b.base(), 23, 59), events);
}

Scenario justAfterMidnight(ScenarioBuilder& b)
{
    QList<CalEvent> events = b.routine(gym, 7, 0, 60, -8, 21, me, b.base());
    // Started yesterday and ends at 1:00, so it is still running at 0:01, while today's gym lies
    // ahead.
    events.append(b.ev(QStringLiteral("Late show"), b.at(-1, 22, 0), b.at(0, 1, 0), work));
    return b.scenario(QStringLiteral("just-after-midnight"), b.calendar().settingTime(b.base(), 0, 1), events);
}

// Two daily series chosen as not routine, a one-off chosen as routine, and a choice whose empty
// key matches no title.
Scenario taught(ScenarioBuilder& b)
{
    QList<CalEvent> events = b.routine(QStringLiteral("Lunch"), 12, 0, 60, -8, 21, me, b.base());
    events += b.routine(QStringLiteral("Daily Sync"), 10, 30, 30, -8, 21, me, b.base());
    // Gets four attendee entries, three who accepted and the user, who declined.
    events.append(b.ev(QStringLiteral("Declined thing"), b.at(0, 15, 0), b.at(0, 16, 0), work,
                       {.people = 3, .declined = true}));
    events.append(b.ev(QStringLiteral("One-off"), b.at(0, 17, 0), b.at(0, 18, 0), work));
    // The keys are the titles in lower case, typed by hand, so renaming an event above means
    // changing its key here too.
    const QHash<QString, bool> choices{{QStringLiteral("lunch"), false},
                                       {QStringLiteral("daily sync"), false},
                                       {QStringLiteral("one-off"), true},
                                       {QString(), true}};
    return b.scenario(QStringLiteral("taught"), b.base(), events, choices);
}

} // namespace

void addFurtherScenarios(ScenarioBuilder& builder, QList<Scenario>& scenarios)
{
    // The list compiles because all twelve functions share one signature. They also share one
    // builder, whose identifier counter keeps running, so adding, removing or reordering an entry
    // changes the event ids in every scenario made after it.
    for (const auto make : {inverted, allDay, huge, manyCalendars, trips, tripNow, yearEnd, dstBack, dstForward,
                            lateNight, justAfterMidnight, taught})
        scenarios.append(make(builder));
}

} // namespace Stress
