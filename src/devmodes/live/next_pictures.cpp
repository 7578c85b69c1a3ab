// "--render-next": four features drawn from the user's own calendar as the store holds it from its
// cache, never refreshed: the trip notice and the trip review, a moved meeting's notice and week
// headline, the week before and after the routine is taught, and the welcome window's steps.
#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "devmodes/live/live_inputs.h"
#include "devmodes/live/live_modes.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/week_pictures.h"
#include "panel/away_view.h"
#include "panel/panel_view.h"
#include "reading/headline.h"
#include "settings/first_run_view.h"
#include "settings/live_first_run.h"
#include "store/store.h"
#include "week/week_model.h"

#include <array>
#include <limits>
#include <utility>

namespace {

// Logical size given to writeWeek for both the moved week and the two routine weeks.
constexpr QSizeF weekSize(1272, 777);
// How far ahead a trip is looked for, both from now in tripAnchor and from the pictured moment's
// day in tripNear.
constexpr int tripDays = 30;
// A trip starting later than this many days after the pictured day counts as none.
constexpr int tripWithinDays = 7;
// Must stay at or below tripWithinDays: the pictured moment is this far before the trip, so a
// larger lead would make tripNear turn that same trip down.
constexpr int tripLeadDays = 3;

// Handed to each drawing step. The store is borrowed, and the moment is read once so that pictures
// made one after another agree on it.
struct Next {
    Store& store;
    QDir folder;
    // The one moment every picture after the trip's is drawn at.
    Date now = Date::now();
};

// Gives the weekday's full name through a format skeleton, so it follows the current formats and
// not a fixed English list.
QString weekday(Date date)
{
    return Formats::current().formatSkeleton(date, QStringLiteral("EEEE"));
}

// The first day of the coming month's first trip, or now without one.
Date tripAnchor(const Itinerary& itinerary)
{
    // Read once for both ends of the search and for the fallback. With no trip, the fallback still
    // gives drawTrip a moment to try, and tripNear then decides whether there is anything to draw.
    const Date now = Date::now();
    const QList<Itinerary::Stretch> runs = itinerary.trips(now, DayCalendar::current().addingDays(now, tripDays));
    return runs.isEmpty() ? now : runs.first().from;
}

// The trip of the week from the moment's day, when it has nights or home events to speak of.
std::optional<Away> tripNear(const Store& store, Date moment)
{
    // Searches afresh from midnight of the moment's day, so a trip beginning earlier that same day
    // is still within the span. For a moment of the 17th at 9:05 the search starts at the 17th,
    // 0:00, and a trip starting on the 20th passes because it is before the 24th.
    const DayCalendar calendar = DayCalendar::current();
    const Date day = calendar.startOfDay(moment);
    const QList<Itinerary::Stretch> runs = store.itinerary().trips(day, calendar.addingDays(day, tripDays));
    if (runs.isEmpty() || runs.first().from > calendar.addingDays(day, tripWithinDays))
        return std::nullopt;
    // Can come back empty even though a stretch was found, so the check below tests the optional
    // before looking inside it.
    std::optional<Away> trip =
        Away::trip(runs.first().from, moment, store.events(), store.itinerary(), store.rhythm());
    if (trip && trip->nights.isEmpty() && trip->home.isEmpty())
        return std::nullopt;
    return trip;
}

// Completes a day with the parts both panels take from the store in the same way, then writes it.
// Callers set the moment, the events and the notices first; the day is taken by value because it
// is changed here and moved into the view.
void writePanel(const Next& next, DayModel day, const QString& name)
{
    day.shape = LiveInputs::shape(next.store);
    day.action = LiveInputs::action(next.store);
    day.rhythm = next.store.rhythm();
    PanelView::Fields fields;
    fields.day = std::move(day);
    PanelView view(std::move(fields), next.store);
    Snapshots::write(Picture::of(view).onBackdrop(24), next.folder, name);
}

// Writes the panel notice and the full review from one Away value, so the summary in the notice
// and the review describe the same trip.
void writeTrip(const Next& next, const Away& trip, Date moment, Date anchor)
{
    // first() may not be called on an empty list, so a trip without places gets an empty string.
    const QString place = trip.places.isEmpty() ? QString() : trip.places.first();
    DayModel day;
    day.now = moment;
    day.today = next.store.day(moment);
    // The weekday comes from the anchor, the trip's first day, while the panel itself is drawn at
    // the earlier moment.
    day.notices = {{trip.id(), PanelNotice::Kind::trip, QStringLiteral("Trip on ") + weekday(anchor),
                    place + QStringLiteral(": ") + trip.summary(), QStringLiteral("Review"), std::nullopt}};
    writePanel(next, std::move(day), QStringLiteral("1-panel-trip"));

    AwayView::Fields fields;
    fields.away = trip;
    fields.now = moment;
    fields.itinerary = next.store.itinerary();
    fields.shape = LiveInputs::shape(next.store);
    // No finite height limit applies, so the picture can hold the list at full length.
    fields.maxListHeight = std::numeric_limits<qreal>::infinity();
    AwayView view(std::move(fields));
    Snapshots::write(Picture::of(view).onBackdrop(24), next.folder, QStringLiteral("2-trip-review"));
}

// Picks the trip first and the moment from it: a trip starting on the 20th is pictured on the 17th
// at 9:05, as if the user were looking ahead to it.
void drawTrip(const Next& next)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date anchor = tripAnchor(next.store.itinerary());
    // Three days ahead of the trip, in the morning.
    const Date moment = calendar.settingTime(calendar.addingDays(anchor, -tripLeadDays), 9, 5);
    const std::optional<Away> trip = tripNear(next.store, moment);
    // Leaves pictures 1 and 2 unwritten and says so; the remaining pictures don't depend on a trip
    // and are still drawn.
    if (!trip) {
        Snapshots::say(QStringLiteral("away: no trip with anything to say"));
        return;
    }
    Snapshots::say(QStringLiteral("away: ") + trip->placeName() + QLatin1Char(' ') + trip->summary());
    writeTrip(next, *trip, moment, anchor);
}

// The first timed event to come that is not routine, one with others invited if there is any.
std::optional<CalEvent> movedCandidate(const Next& next)
{
    const Rhythm& rhythm = next.store.rhythm();
    // An all-day event has no time to announce, one already begun is past moving, and a routine
    // one is left aside; the last test applies only in the first pass.
    const auto qualifies = [&](const CalEvent& event, bool withOthers) {
        return !event->isAllDay && event->start > next.now && !rhythm.isUsual(event)
            && (!withOthers || !event.others().isEmpty());
    };
    // Two passes over the same list put company before position: with a solo event first and a
    // shared one second, the shared one is returned. The solo one is returned only when the first
    // pass finds nothing.
    for (const bool withOthers : {true, false}) {
        for (const CalEvent& event : next.store.events()) {
            if (qualifies(event, withOthers))
                return event;
        }
    }
    return std::nullopt;
}

// The week that holds the run's moment, shared by the moved and routine pictures, which then
// replace single fields of it.
WeekView::Inputs week(const Next& next)
{
    return LiveInputs::week(next.store, WeekModel::weekStart(next.now), next.now);
}

void drawMoved(const Next& next)
{
    // The event is only described as moved. Nothing in the store changes, and the "new" time is
    // the start the event already has. Without a candidate, pictures 3 and 4 are not written.
    const std::optional<CalEvent> moved = movedCandidate(next);
    if (!moved)
        return;
    const QString head = Titles::clean((*moved)->title).head;
    // Built once so the panel's notice and the week's headline name the same day and time.
    const QString when = weekday((*moved)->start) + QStringLiteral(" at ") + TimeText::full((*moved)->start);
    DayModel day;
    day.now = next.now;
    day.today = next.store.day(next.store.now());
    day.tomorrowFirst = next.store.tomorrowFirst();
    day.ahead = DayModel::aheadOf(next.now, next.store.visible());
    day.notices = {{(*moved)->id, PanelNotice::Kind::moved, QStringLiteral("Moved"), head + QStringLiteral(", now ") + when,
                    QStringLiteral("Show"), std::nullopt}};
    writePanel(next, std::move(day), QStringLiteral("3-panel-moved"));

    WeekView::Inputs inputs = week(next);
    inputs.rhythm = next.store.rhythm();
    // The move goes in front of the ordinary headline for the moment, which is still computed from
    // the full event list.
    inputs.headline = QStringLiteral("Moved: ") + head + QStringLiteral(" to ") + when + QStringLiteral(". ")
        + Headline::line(next.now, next.store.events(), next.store.rhythm(), false, &next.store.itinerary());
    Snapshots::writeWeek(inputs, weekSize, next.folder, QStringLiteral("4-week-moved"));
}

// The routine learned from the events alone, then with the user saying lunch is not routine
// and the daily sync is.
void drawTeaching(const Next& next)
{
    const std::array<std::pair<const char*, QHash<QString, bool>>, 2> rows{{
        {"8-teach-before", {}},
        {"9-teach-after", {{QStringLiteral("lunch"), false}, {QStringLiteral("daily sync"), true}}},
    }};
    // Both pictures share these inputs and only the rhythm is replaced between them, so a
    // difference between the two comes from the routine choices.
    WeekView::Inputs inputs = week(next);
    for (const auto& [name, choices] : rows) {
        // Learned here from the events and not taken from the store, so that the first picture
        // starts from an empty set of choices.
        inputs.rhythm = Rhythm(next.store.events(), choices);
        Snapshots::writeWeek(inputs, weekSize, next.folder, QString::fromLatin1(name));
    }
}

// The findings are read once and shared by the three steps; only the step changes from one view to
// the next.
void drawWelcome(const Next& next)
{
    const Store& store = next.store;
    FirstRunView::Fields fields;
    fields.now = next.now;
    fields.found = FirstRunFound::read(store.events(), LiveFirstRun::shownCalendars(store.calendars(), store.hidden()),
                                       store.itinerary(), store.rhythm(), next.now, LiveInputs::shape(store));
    // A fixed value stands behind the switch, so the picture doesn't depend on the login setting
    // of the machine.
    fields.openAtLogin = Binding<bool>::held(true);
    fields.snapshot = true;
    const std::array<std::pair<FirstRunView::Step, const char*>, 3> steps{{
        {FirstRunView::Step::welcome, "5-first-run-1"},
        {FirstRunView::Step::found, "6-first-run-2"},
        {FirstRunView::Step::find, "7-first-run-3"},
    }};
    for (const auto& [step, name] : steps) {
        fields.step = step;
        // Passed as an lvalue and not moved, because the next step needs the same fields again.
        FirstRunView view(fields);
        Snapshots::write(Picture::of(view).clipped(12).onBackdrop(24), next.folder, QString::fromLatin1(name));
    }
}

} // namespace

namespace Snapshots {

void renderNext(const QString& path)
{
    // The moment is not listed, so its default initializer reads the clock here, once, before any
    // picture is drawn.
    const Next next{Store::shared(), folder(path)};
    drawTrip(next);
    drawMoved(next);
    // Writes pictures 8 and 9 before the welcome steps write 5 to 7. The numbers in the names
    // order the files, not the calls.
    drawTeaching(next);
    drawWelcome(next);
    say(QStringLiteral("Rendered next to ") + next.folder.absolutePath());
}

} // namespace Snapshots
