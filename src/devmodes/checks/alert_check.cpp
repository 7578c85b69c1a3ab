/*
 * Each case puts made-up events and a moment in time to the alert rules and reports whether the
 * expected answer comes back. Run holds what the cases share and builds their events; due asks
 * what is showing at a moment, plan what is intended for one event. run places the settings first,
 * then fills in the routine, since the events that form it need the base time, and only then goes
 * through the groups of cases. Times are counted in seconds from that base time.
 */
#include "devmodes/checks/alert_check.h"

#include "base/day_calendar.h"
#include "devmodes/checks/check_report.h"
#include "devmodes/checks/sample_event.h"
#include "reading/alerts.h"

#include <QJsonArray>
#include <QJsonObject>

namespace AlertCheck {
namespace {

using Trip = Travel::Trip;
using Kind = Moment::Kind;

const QString callLink = QStringLiteral("https://meet.google.com/abc-defg-hij");

const CalEvent::Person attendee{QStringLiteral("Sam"), QStringLiteral("sam@example.com"), false,
                                QStringLiteral("accepted")};

// Together with the 5 minutes of arriving early this puts leaving 27 minutes (1620 s) before the
// start, and the heads-up 10 minutes earlier still, at 2220 s.
Trip known22()
{
    return Trip::known(22, Travel::Mode::drive);
}

// The cases count on these numbers, which are minutes, so a change here moves the times they test:
// momentLead 1 is the call at 60 s, soonLead 10 the reminder at 600 s, placeFallback 30 the one at
// 1800 s.
QJsonObject settings()
{
    return {{"startMoment", true}, {"momentLead", 1},       {"leaveBy", true},
            {"arriveEarly", 5},    {"leaveWarn", 10},       {"placeFallback", 30},
            {"soonLead", 10},      {"remindRoutine", false}, {"quietCalendars", QJsonArray{"quiet"}}};
}

// The cases' shared ground: the base time, the routine and the settings in force.
struct Run {
    CheckReport& report;
    Defaults& defaults;
    Date t;
    Rhythm routine;

    // What sets one sample event apart; a case names only the fields it cares about. With no start
    // the event begins at the base time.
    struct Shape {
        QString cal = QStringLiteral("work");
        std::optional<QString> place = std::nullopt;
        bool call = false;
        bool others = false;
        double minutes = 60;
        std::optional<Date> start = std::nullopt;
    };

    [[nodiscard]] CalEvent ev(const QString& id, const QString& title, const Shape& shape) const
    {
        const Date start = shape.start.value_or(t);
        CalEvent made = sampleEvent(id, title, start, start + shape.minutes * 60, shape.cal, shape.cal);
        made.edit().location = shape.place;
        if (shape.call)
            made.edit().conferenceURL = callLink;
        if (shape.others)
            made.edit().people = {attendee};
        return made;
    }

    // done holds the keys of alerts put off: an event's id, or the id with "#warn" for the
    // heads-up alone. The same trip is given for whichever event is asked about, and the empty set
    // passed on means that no call has been joined.
    [[nodiscard]] std::optional<Moment> due(const QList<CalEvent>& events, Date at, const QSet<QString>& done = {},
                                            const Trip& trip = Trip{}) const
    {
        return Alerts::due(at, events, routine, done, {}, [trip](const CalEvent&) { return trip; }, defaults);
    }

    [[nodiscard]] Alerts::Plan plan(const CalEvent& event, Date at, const Trip& trip = Trip{}) const
    {
        return Alerts::plan(event, at, routine, trip, defaults);
    }

    [[nodiscard]] CalEvent call() const { return ev("call", "Design review", {.call = true, .others = true}); }
    [[nodiscard]] CalEvent plain() const { return ev("plain", "Meeting with NASA", {}); }
    [[nodiscard]] CalEvent place() const { return ev("football", "Football class", {.place = "Maywood Park"}); }
};

bool isKind(const std::optional<Moment>& moment, Kind kind)
{
    return moment && moment->kind == kind;
}

bool isOf(const std::optional<Moment>& moment, const QString& id)
{
    return moment && moment->event->id == id;
}

void calls(const Run& r)
{
    const QList<CalEvent> call{r.call()};
    r.report.expect("call: nothing 2 min before", !r.due(call, r.t - 120));
    r.report.expect("call: Join 1 min before", isKind(r.due(call, r.t - 60), Kind::call));
    r.report.expect("call: still up 2 min after", isKind(r.due(call, r.t + 120), Kind::call));
    r.report.expect("call: still up 14 min after, for a late join", isKind(r.due(call, r.t + 840), Kind::call));
    r.report.expect("call: gone 16 min after", !r.due(call, r.t + 960));
    // Asked directly, since the due helper always passes an empty set of joined calls.
    const auto joined = Alerts::due(r.t + 300, call, r.routine, {}, {"call"}, [](const CalEvent&) { return Trip{}; },
                                    r.defaults);
    r.report.expect("call: gone once joined", !joined);
}

void reminders(const Run& r)
{
    const QList<CalEvent> plain{r.plain()};
    r.report.expect("plain: nothing 11 min before", !r.due(plain, r.t - 660));
    r.report.expect("plain: reminder 10 min before", isKind(r.due(plain, r.t - 600), Kind::soon));
    r.report.expect("plain: shown late on wake, before the start", isKind(r.due(plain, r.t - 180), Kind::soon));
    r.report.expect("plain: gone once put off", !r.due(plain, r.t - 180, {"plain"}));
    r.report.expect("plain: gone after the start", !r.due(plain, r.t + 120));
}

void leaving(const Run& r)
{
    const QList<CalEvent> place{r.place()};
    // 2280 s is one minute before the heads-up becomes due at 2220 s.
    r.report.expect("place: nothing before the heads-up", !r.due(place, r.t - 2280, {}, known22()));
    r.report.expect("place: heads-up 10 min before leaving", isKind(r.due(place, r.t - 2220, {}, known22()), Kind::warn));
    r.report.expect("place: heads-up put off, Leave now still comes",
                    isKind(r.due(place, r.t - 1620, {"football#warn"}, known22()), Kind::leave));
    r.report.expect("place: Leave now at the leave time", isKind(r.due(place, r.t - 1620, {}, known22()), Kind::leave));
    r.report.expect("place: Leave now shown late, before the start",
                    isKind(r.due(place, r.t - 300, {}, known22()), Kind::leave));
    const Alerts::Plan by = r.plan(r.place(), r.t - 7200, known22());
    r.report.expect("place: leave by 14:33", by.leaveBy == r.t - 1620 && by.warn == r.t - 2220);
}

void placeStates(const Run& r)
{
    const QList<CalEvent> place{r.place()};
    const Trip notFound = Trip::of(Trip::Kind::notFound);
    // Both sides of the 30 minutes are tested: due at 1800 s, nothing yet at 1860 s.
    r.report.expect("place, not found: reminder 30 min before",
                    isKind(r.due(place, r.t - 1800, {}, notFound), Kind::soon) && !r.due(place, r.t - 1860, {}, notFound));
    r.report.expect("place, location off: says so and offers the switch",
                    r.plan(r.place(), r.t - 7200, Trip::of(Trip::Kind::locationOff)).wantsLocation);
    const auto there = r.due(place, r.t - 600, {}, Trip::of(Trip::Kind::here));
    // The kind is tested first, which also makes sure there is a moment to dereference.
    r.report.expect("place, already there: plain reminder, no Directions",
                    isKind(there, Kind::soon) && !Alerts::offersDirections(*there));
    r.report.expect("place, days away: no time yet", !r.plan(r.place(), r.t - 180000, Trip::of(Trip::Kind::notYet)).at);
}

void silences(const Run& r)
{
    using PlanKind = Alerts::Plan::Kind;
    // The plan tells the kind of alert without waiting for its time, so it can be asked an hour
    // ahead, well before the 10-minute lead.
    const auto kindOf = [&r](const CalEvent& event) { return r.plan(event, r.t - 3600).kind; };
    CalEvent declined = r.plain();
    declined.edit().myResponse = QStringLiteral("declined");
    CalEvent allDay = r.plain();
    allDay.edit().isAllDay = true;
    // This event matches the routine's Gym blocks. The next one differs only by having someone
    // else in it, which is enough to bring the reminder back.
    r.report.expect("routine block: no alert", kindOf(r.ev("gym", "Gym", {})) == PlanKind::none);
    r.report.expect("routine with someone: reminder", kindOf(r.ev("gym-with", "Gym", {.others = true})) == PlanKind::soon);
    r.report.expect("quiet calendar: no alert", kindOf(r.ev("q", "Pickup", {.cal = "quiet"})) == PlanKind::none);
    r.report.expect("declined: no alert", kindOf(declined) == PlanKind::none);
    r.report.expect("all-day: no alert", kindOf(allDay) == PlanKind::none);
}

void order(const Run& r)
{
    const CalEvent second = r.ev("call2", "Standup", {.call = true, .others = true, .start = r.t + 60});
    const CalEvent earlier = r.ev("early", "Earlier thing", {.start = r.t - 300});
    // The call starts a minute after the base time, so its 1-minute lead makes it due exactly now.
    // In both order cases the expected winner is second in the list, so simply taking the first
    // entry would fail.
    r.report.expect("a call beats a reminder due at the same time", isOf(r.due({r.plain(), second}, r.t), "call2"));
    // At 480 s before the base time the earlier event is 3 minutes off and the plain one 8, both
    // within the 10-minute lead.
    r.report.expect("same kind: the earlier start first", isOf(r.due({r.plain(), earlier}, r.t - 480), "early"));
}

// Seven earlier days with Gym at the same time, plus today's own, give Rhythm a habit to find. It
// needs only the base time of r, whose routine is still empty here.
Rhythm routineAround(const Run& r)
{
    QList<CalEvent> gym;
    for (int i = 1; i <= 7; ++i)
        gym.append(r.ev(QStringLiteral("gym%1").arg(i), "Gym", {.start = r.t - i * 86400.0}));
    gym.append(r.ev("gym", "Gym", {}));
    return Rhythm(gym, {});
}

} // namespace

bool run(CheckReport& report, Defaults& defaults)
{
    defaults.setVolatileDomain(settings());
    const DayCalendar calendar = DayCalendar::current();
    Run r{report, defaults, calendar.settingTime(Date::now(), 15, 0), {}};
    r.routine = routineAround(r);
    calls(r);
    reminders(r);
    leaving(r);
    placeStates(r);
    silences(r);
    order(r);
    // Reminders set to never, with none of the other settings placed: the plain event has no
    // call link and no place, so nothing else can make it alert.
    defaults.setVolatileDomain({{"soonLead", -1}});
    // 600 s before the start is where the earlier case got its reminder for this same event.
    r.report.expect("reminders set to Never: nothing", !r.due({r.plain()}, r.t - 600));
    defaults.removeVolatileDomain();
    return report.passed();
}

} // namespace AlertCheck
