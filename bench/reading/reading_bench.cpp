// What reading a day costs on every minute tick, and what learning trips from a year costs,
// over a busy calendar: 300 events a fortnight in 20 calendars, with routine and a trip.
#include "base/day_calendar.h"
#include "core/join_engine.h"
#include "reading/alerts.h"
#include "reading/day_model.h"
#include "reading/headline.h"
#include "reading/horizon.h"
#include "reading/itinerary.h"
#include "reading/next_action.h"
#include "reading/rhythm.h"
#include "reading/timed.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

// Fifteen titles against fourteen days make the daily pattern: taken by `i % 15`, a title comes
// back a day later. "Standup" is on day 0 at 07:00 (i = 0), then on day 1 at 07:30 (i = 15).
// Another number of titles would break it.
const QStringList titles{"Standup",       "Design review",  "1:1 Ann <> Me", "Gym",          "Lunch with Bo",
                         "Sprint 42 planning", "Dentist",  "Board prep",    "Customer call", "Hiring sync",
                         "Focus time",    "Coffee chat",    "Budget review", "Team retro",   "Yoga"};
const QStringList places{"Café Einstein, Kurfürstenstraße 58, Berlin", "Torstraße 1, 10119 Berlin", "Zoom",
                         "Room 4.12", "Potsdamer Platz 1, Berlin"};

// A fortnight from `first`: 300 events, a daily gym and stand-up among them, and on the
// second week a flight to Tokyo with a hotel stay.
QList<CalEvent> fortnight(Date first, int serial)
{
    const DayCalendar calendar = DayCalendar::current();
    QList<CalEvent> events;
    // With the four travel events below this makes 300. `i / 14` reaches 21 at most, so the slots
    // run from 0 to 21 and do not wrap.
    for (int i = 0; i < 296; ++i) {
        const int day = i % 14;
        const int slot = (i / 14) % 22;
        CalEvent::Data event;
        event.id = QStringLiteral("e%1-%2").arg(serial).arg(i);
        event.title = titles[i % titles.size()];
        // Seconds counted from the day's start, so `first` has to be a midnight. For i = 17 that
        // is day 3, slot 1: 07:30, and with 17 % 3 + 1 = 3 half hours it ends at 09:00,
        // overlapping the events of the next two slots.
        event.start = calendar.addingDays(first, day) + (7 * 3600 + slot * 1800);
        event.end = event.start + (i % 3 + 1) * 1800;
        event.calendarID = QStringLiteral("a:cal%1").arg(i % 20);
        event.calendarName = QStringLiteral("Calendar %1").arg(i % 20);
        event.repeats = event.title == u"Standup" || event.title == u"Gym";
        if (i % 5 == 0)
            event.conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
        if (i % 4 == 1)
            event.location = places[i % places.size()];
        // Of the multiples of three, `i % 6` gives only 0 or 3: i = 3 gets three guests, i = 6
        // none, so one event in six has people.
        if (i % 3 == 0)
            for (int guest = 0; guest < i % 6; ++guest)
                event.people.append({QStringLiteral("Guest %1").arg(guest), QStringLiteral("g%1@example.com").arg(guest), false, QStringLiteral("accepted")});
        // For i = 11 the link stands in the notes alone; for i = 55 it is in the conference field
        // as well.
        if (i % 11 == 0)
            event.notes = QStringLiteral("Agenda: numbers for the quarter\nJoin: https://meet.google.com/abc-defg-hij");
        events.append(CalEvent(std::move(event)));
    }
    // The ninth day at 15:00, which the whole trip hangs on: take-off at 03:00, hotel from 18:00
    // until 15:00 four days later, flight back at 16:00.
    const Date landing = calendar.addingDays(first, 8) + 15 * 3600;
    CalEvent::Data flight;
    flight.id = QStringLiteral("flight%1").arg(serial);
    flight.title = QStringLiteral("Flight to Tokyo (NH 224)");
    flight.start = landing - 12 * 3600;
    flight.end = landing;
    flight.location = QStringLiteral("Berlin BER");
    flight.calendarID = QStringLiteral("a:cal0");
    // Copied, not moved, because `back` starts from `flight` further down and keeps its place and
    // calendar.
    events.append(CalEvent(flight));
    CalEvent::Data hotel;
    hotel.id = QStringLiteral("hotel%1").arg(serial);
    hotel.title = QStringLiteral("Stay at Park Hotel Tokyo");
    hotel.start = landing + 3 * 3600;
    hotel.end = calendar.addingDays(landing, 4);
    hotel.location = QStringLiteral("Shiodome, Tokyo");
    hotel.calendarID = QStringLiteral("a:cal1");
    events.append(CalEvent(std::move(hotel)));
    CalEvent::Data back = flight;
    back.id = QStringLiteral("back%1").arg(serial);
    back.title = QStringLiteral("Flight to Berlin");
    back.start = calendar.addingDays(landing, 4) + 3600;
    back.end = back.start + 13 * 3600;
    events.append(CalEvent(back));
    events.append(CalEvent(std::move(back))); // copies happen
    // The return flight is in the list twice, alike in all but the id, which has to differ.
    events.last().edit().id += QStringLiteral("b");
    return events;
}

struct Fixture {
    Date now;
    QList<CalEvent> events;
    Rhythm rhythm;
    Itinerary itinerary;

    Fixture()
    {
        const DayCalendar calendar = DayCalendar::current();
        const Date first = calendar.date(2026, 3, 2);
        now = calendar.date(2026, 3, 5, 10, 17);
        events = fortnight(first, 0);
        // The rhythm and the itinerary are both learned from `events`, so the list has to be
        // filled first.
        rhythm = Rhythm(events, {{QStringLiteral("focus time"), true}});
        itinerary = Itinerary(events, QTimeZone("Europe/Berlin"));
    }
};

// Built on the first call, which comes after `main` has pinned the zone; a plain global would be
// built before that. Both tick benchmarks share it, and they call it ahead of their timed loops.
const Fixture& fixture()
{
    static const Fixture made;
    return made;
}

// One minute tick: every upcoming event's alert plan, the moment due, the today column and
// the headline.
void tick(const Fixture& f)
{
    const DayCalendar calendar = DayCalendar::current();
    // Stands in for a route lookup with a fixed answer, so no waiting for a route gets into the
    // timing.
    const auto trip = [](const CalEvent& event) {
        return Travel::place(event) ? Travel::Trip::known(20, Travel::Mode::drive) : Travel::Trip::of(Travel::Trip::Kind::noPlace);
    };
    QList<CalEvent> upcoming;
    QList<CalEvent> today;
    std::optional<CalEvent> tomorrowFirst;
    const Date tomorrow = calendar.addingDays(calendar.startOfDay(f.now), 1);
    for (const CalEvent& event : f.events) {
        if (!Timed::isTimed(event, calendar))
            continue;
        // Ended less than five minutes ago or still to end, and starting within twelve hours. At
        // 10:17, an event of 09:30 to 10:30 stays and one of 08:30 to 09:00 drops out.
        if (event->end > f.now - 300 && event->start < f.now + 43200)
            upcoming.append(event);
        if (calendar.isSameDay(event->start, f.now))
            today.append(event);
        // Takes the first match in list order, not the earliest by time. That fits `fortnight`,
        // which fills the 07:00 slot of all its days before any later slot: i = 4 is 6 March at
        // 07:00.
        if (!tomorrowFirst && event->start >= tomorrow)
            tomorrowFirst = event;
    }
    for (const CalEvent& event : upcoming)
        benchmark::DoNotOptimize(Alerts::plan(event, f.now, f.rhythm, trip(event)));
    benchmark::DoNotOptimize(Alerts::due(f.now, upcoming, f.rhythm, {}, {}, trip));

    DayModel day;
    day.now = f.now;
    day.today = today;
    day.tomorrowFirst = tomorrowFirst;
    day.rhythm = f.rhythm;
    day.ahead = DayModel::aheadOf(f.now, f.events);
    // Holds the fixture by reference, which is fine while `f` outlives `day`, as the static
    // fixture does.
    day.action = [&f](const CalEvent& event) {
        return NextAction::decide(event, f.now, {}, {}, JoinEngine::link(event), std::nullopt);
    };
    benchmark::DoNotOptimize(Horizon(day));
    benchmark::DoNotOptimize(Headline::line(f.now, f.events, f.rhythm, false, &f.itinerary));
}

void minuteTickCold(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        // Inside the loop, so the clearing counts towards the time and the tick finds no links
        // left from building the fixture.
        JoinEngine::clearCache();
        tick(f);
    }
}
// Once, before anything else has made a formatter or cleaned a title.
BENCHMARK(minuteTickCold)->Iterations(1)->Unit(benchmark::kMillisecond);

void minuteTickWarm(benchmark::State& state)
{
    const Fixture& f = fixture();
    // An untimed tick fills the caches, so the loop starts warm even when a filter leaves the cold
    // benchmark out.
    tick(f);
    for (auto _ : state)
        tick(f);
}
BENCHMARK(minuteTickWarm)->Unit(benchmark::kMillisecond);

void itineraryAndTripsOfAYear(benchmark::State& state)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date yearStart = calendar.date(2026, 1, 5);
    QList<CalEvent> year;
    // 26 fortnights of 14 days cover the 364 days up to `yearEnd`, 7,800 events in all. The index
    // doubles as the serial that keeps ids distinct between fortnights.
    for (int fortnightIndex = 0; fortnightIndex < 26; ++fortnightIndex)
        year += fortnight(calendar.addingDays(yearStart, fortnightIndex * 14), fortnightIndex);
    const Date yearEnd = calendar.addingDays(yearStart, 364);
    for (auto _ : state) {
        const Itinerary itinerary(year, QTimeZone("Europe/Berlin"));
        benchmark::DoNotOptimize(itinerary.trips(yearStart, yearEnd));
    }
    state.counters["events"] = double(year.size());
}
BENCHMARK(itineraryAndTripsOfAYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The same pinned world as the tests: a zone, a locale and settings of our own.
    QTemporaryDir home;
    // Has to come before anything asks for the current calendar or zone; `tzset` then makes the C
    // library take up the new value.
    qputenv("TZ", "Europe/Berlin");
    qputenv("LC_ALL", "en_US.UTF-8");
    // Points settings at the temporary folder instead of the user's own. `home` removes the folder
    // when `main` returns, so it must outlive the benchmarks.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    tzset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
