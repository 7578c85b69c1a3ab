/*
 * Decides how an event alerts and which alert is due at a given time. The plan function goes
 * through its cases in a fixed order and the first that applies wins; due runs it over the events
 * near now and keeps the single best moment. Nothing is remembered between calls: the caller
 * passes in the ids already dealt with or joined and a function that finds the trip, and the
 * settings are read afresh.
 */
#include "reading/alerts.h"

#include "base/defaults.h"
#include "core/join_engine.h"
#include "core/prefs.h"
#include "core/time_text.h"

namespace {

using Kind = Alerts::Plan::Kind;
using TripKind = Travel::Trip::Kind;

constexpr double minute = 60;
// The window of events `due` looks at, around now.
constexpr double lookBack = 901;
// Twelve hours in seconds. An event that starts later than that gives no moment yet, however long
// its lead.
constexpr double lookAhead = 43200;
// How long after its start a call's and a reminder's moment stay up.
constexpr double callStays = 900;
constexpr double soonStays = 60;

// The kind stays none and the times stay empty, so due passes over such a plan.
Alerts::Plan noAlert(const QString& words, std::optional<QString> why = std::nullopt)
{
    Alerts::Plan plan;
    plan.words = words;
    plan.why = std::move(why);
    return plan;
}

// The trip doesn't affect the time here but travels along in the plan, where offersDirections
// reads its kind. A start of 10:00 with a lead of 5 gives 09:55.
Alerts::Plan soonAt(Date start, int lead, const Travel::Trip& trip, std::optional<QString> why)
{
    Alerts::Plan plan;
    plan.kind = Kind::soon;
    plan.at = start - lead * minute;
    plan.trip = trip;
    plan.words = QStringLiteral("Alert ") + Alerts::lead(lead) + u'.';
    plan.why = std::move(why);
    return plan;
}

// Counts back from the start. For 10:00 with a 25 min trip, 10 min early and a 15 min warning,
// leaving is at 09:25 and the warning at 09:10.
Alerts::Plan leavePlan(const CalEvent& event, Date now, const Travel::Trip& trip, const Defaults& defaults)
{
    const int early = Prefs::arriveEarly(defaults);
    const Date leave = event->start - (trip.minutes + early) * minute;
    const int warnLead = Prefs::leaveWarn(defaults);
    const QString travelWords = trip.mode.words(trip.minutes);

    Alerts::Plan plan;
    plan.kind = Kind::leave;
    plan.at = leave;
    plan.leaveBy = leave;
    plan.trip = trip;
    // Once the leave time has passed, the arrival is reckoned from now: at 09:40 a 25 min trip
    // arrives about 10:05. No warning is set, as there is nothing left to warn of.
    if (leave <= now) {
        plan.words = QStringLiteral("It's time to leave.");
        plan.why = travelWords + QStringLiteral(", so you'd arrive about ")
            + TimeText::full(now + trip.minutes * minute) + u'.';
        return plan;
    }
    if (warnLead >= 1)
        plan.warn = leave - warnLead * minute;
    // A warning time already past stays in the plan but is left out of the sentence: at 09:15,
    // with a warning at 09:10, only the leave time is named.
    plan.words = plan.warn && *plan.warn > now
        ? QStringLiteral("Alerts at ") + TimeText::full(*plan.warn) + QStringLiteral(" and at ") + TimeText::full(leave)
        : QStringLiteral("Alert at ") + TimeText::full(leave);
    plan.words += QStringLiteral(", when it's time to leave.");
    plan.why = early >= 1 ? travelWords + QStringLiteral(", arriving %1 min early.").arg(early) : travelWords + u'.';
    return plan;
}

// The plan of an event at a place, or none when travel has nothing to say (no place, switched off).
std::optional<Alerts::Plan> placePlan(const CalEvent& event, Date now, const QString& place,
                                      const Travel::Trip& trip, const Defaults& defaults)
{
    const int fallback = Prefs::placeFallback(defaults);
    const QString shortPlace = Travel::shortPlace(place);
    switch (trip.kind) {
    case TripKind::known:
        return leavePlan(event, now, trip, defaults);
    case TripKind::locationOff: {
        auto plan = soonAt(event->start, fallback, trip, QStringLiteral("Location is off, so there's no leave time."));
        plan.wantsLocation = true;
        return plan;
    }
    // A leave plan without any times: due finds neither leaveBy nor warn and shows nothing until
    // the travel time is known.
    case TripKind::notYet: {
        Alerts::Plan plan;
        plan.kind = Kind::leave;
        plan.trip = trip;
        plan.words = QStringLiteral("Tells you when to leave.");
        plan.why = QStringLiteral("The travel time is worked out in the 8 hours before.");
        return plan;
    }
    case TripKind::working:
        return soonAt(event->start, fallback, trip, QStringLiteral("Working out the travel time to ") + shortPlace + u'.');
    case TripKind::notFound:
        return soonAt(event->start, fallback, trip,
                      QStringLiteral("The map search couldn't find ") + shortPlace + QStringLiteral(", so there's no leave time."));
    case TripKind::noRoute:
        return soonAt(event->start, fallback, trip, QStringLiteral("The map found no route there, so there's no leave time."));
    case TripKind::here: {
        const int soon = Prefs::soonLead(defaults);
        // This returns a finished plan, not nullopt, so the caller stops here and doesn't go on to
        // the routine and reminder cases.
        if (soon < 0)
            return noAlert(QStringLiteral("No alert. You're already there."));
        return soonAt(event->start, soon, trip, QStringLiteral("You're already there."));
    }
    case TripKind::noPlace:
    case TripKind::off:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

namespace Alerts {

// Leads below 1, negative ones included, read as the start itself. 59 stays in minutes, 120
// becomes "2 hr before" and 135 "2 hr 15 min before".
QString lead(int minutes)
{
    if (minutes < 1)
        return QStringLiteral("when it starts");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min before");
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + QStringLiteral(" hr before");
    return QStringLiteral("%1 hr %2 min before").arg(minutes / 60).arg(minutes % 60);
}

Plan plan(const CalEvent& event, Date now, const Rhythm& rhythm, const Travel::Trip& trip,
          const Defaults& defaults)
{
    if (event.declined())
        return noAlert(QStringLiteral("No alert. You said no."));
    if (event->isAllDay)
        return noAlert(QStringLiteral("No alert for all-day events."));
    if (defaults.stringList(quietCalendarsKey).value_or(QStringList()).contains(event->calendarID))
        return noAlert(QStringLiteral("No alert. Alerts from ") + event->calendarName + QStringLiteral(" are off."),
                       QStringLiteral("Settings › Alerts turns them back on."));
    // A call is settled here either way: with call alerts off it gets no alert, rather than
    // falling back to a leave time or a reminder.
    if (const auto link = JoinEngine::link(event); link && link->isCall) {
        if (!Prefs::startMoment(defaults))
            return noAlert(QStringLiteral("No alert. Alerts before calls are off."));
        const int momentLead = std::max(0, Prefs::momentLead(defaults));
        Plan call;
        call.kind = Kind::call;
        call.at = event->start - momentLead * minute;
        call.words = QStringLiteral("Alert ") + lead(momentLead) + QStringLiteral(", with a Join button.");
        return call;
    }
    // With no plan from the place, the event is treated like one without a place. This comes
    // before the routine check, so a routine block with a known trip still gets its leave time.
    if (const auto place = Travel::place(event); place && Prefs::leaveBy(defaults))
        if (auto atPlace = placePlan(event, now, *place, trip, defaults))
            return *atPlace;
    if (rhythm.isGround(event) && !Prefs::remindRoutine(defaults))
        return noAlert(QStringLiteral("No alert. It's one of your routine blocks."),
                       QStringLiteral("Settings › Alerts can turn these on."));
    // A negative lead means reminders are off, while 0 is a real setting: alert at the start.
    if (const int soon = Prefs::soonLead(defaults); soon >= 0)
        return soonAt(event->start, soon, Travel::Trip(), std::nullopt);
    return noAlert(QStringLiteral("No alert. Reminders are off in Settings."));
}

Plan plan(const CalEvent& event, Date now, const Rhythm& rhythm, const Travel::Trip& trip)
{
    return plan(event, now, rhythm, trip, Defaults::standard());
}

std::optional<Moment> due(Date now, const QList<CalEvent>& events, const Rhythm& rhythm,
                          const QSet<QString>& done, const QSet<QString>& joined, const TripOf& trip,
                          const Defaults& defaults)
{
    std::optional<Moment> best;
    // Kind outranks time, so a call at 11:00 beats a leave moment for 10:30. Within a kind the
    // earlier start wins, and on a full tie the event that came first in the list stays.
    const auto consider = [&best](Moment::Kind kind, const CalEvent& event, const Plan& plan) {
        if (!best || kind < best->kind || (kind == best->kind && event->start < best->event->start))
            best = Moment{kind, event, plan};
    };
    for (const CalEvent& event : events) {
        // The look back is one second longer than a call's 900-second stay, so this filter can't
        // drop a call that is still showing.
        if (!(event->start > now - lookBack && event->start < now + lookAhead))
            continue;
        const Plan planned = plan(event, now, rhythm, trip(event), defaults);
        const bool dealtWith = done.contains(event->id);
        switch (planned.kind) {
        case Kind::call:
            // A check up to one second early counts, so an alert for 09:55:00 matches from
            // 09:54:59. Reading the time without a test holds because call and soon plans set it
            // whenever they are made.
            if (*planned.at - 1 <= now && now <= event->start + callStays && !joined.contains(event->id) && !dealtWith)
                consider(Moment::Kind::call, event, planned);
            break;
        case Kind::leave:
            // The leave moment lasts until the event starts and the warning only until the leave
            // time, so they never overlap. A done event id silences both; a done warning id
            // silences the warning alone, and the leave alert still comes.
            if (planned.leaveBy && *planned.leaveBy <= now && now < event->start && !dealtWith)
                consider(Moment::Kind::leave, event, planned);
            else if (planned.warn && planned.leaveBy && *planned.warn <= now && now < *planned.leaveBy
                     && !dealtWith && !done.contains(warnId(event->id)))
                consider(Moment::Kind::warn, event, planned);
            break;
        case Kind::soon:
            if (*planned.at - 1 <= now && now < event->start + soonStays && !dealtWith)
                consider(Moment::Kind::soon, event, planned);
            break;
        case Kind::none:
            break;
        }
    }
    return best;
}

std::optional<Moment> due(Date now, const QList<CalEvent>& events, const Rhythm& rhythm,
                          const QSet<QString>& done, const QSet<QString>& joined, const TripOf& trip)
{
    return due(now, events, rhythm, done, joined, trip, Defaults::standard());
}

bool offersDirections(const Moment& moment)
{
    // A moment without a plan doesn't count as being there, so its kind and place decide alone.
    const bool here = moment.plan && moment.plan->trip.kind == Travel::Trip::Kind::here;
    return moment.kind != Moment::Kind::call && !here && Travel::place(moment.event).has_value();
}

} // namespace Alerts
