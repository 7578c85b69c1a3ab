// The welcome summary, read on every redraw of its step, over 600 visible events; and the item
// texts of every zone the time-zone menu offers.
#include "base/day_calendar.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "settings/first_run_found.h"
#include "settings/zone_menu.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

// Three weeks of a working life: routine blocks, meetings and a few all-day items.
QList<CalEvent> events(const DayCalendar& calendar, Date now)
{
    const QStringList titles {"Stand-up", "Gym", "Lunch", "1:1 with Ann", "Design review", "Focus time",
                              "School run", "Planning", "Call with Lisbon team", "Dentist"};
    QList<CalEvent> list;
    for (int i = 0; i < 600; ++i) {
        CalEvent::Data event;
        event.id = QString::number(i);
        // Every seventh title gets its own number, such as "Planning #7", and so occurs once; the
        // others recur as "Planning" does at i = 17 and 27.
        event.title = titles[i % titles.size()] + (i % 7 == 0 ? QString(" #%1").arg(i) : QString());
        // 28 events a day, 20 minutes apart from the time of `now`: i = 30 is the next day, 40
        // minutes after that time. Lasting 30 minutes, an event overlaps the next by ten. The 600
        // fill 21 days and put 12 on a 22nd.
        event.start = calendar.addingDays(now, i / 28) + (i % 28) * 1200;
        event.end = event.start + 1800;
        event.isAllDay = i % 50 == 0;
        // Goes by the index, not the title, so one title can have both kinds: "Stand-up" repeats
        // at i = 10 but not at i = 30.
        event.repeats = i % 3 != 0;
        event.calendarID = QStringLiteral("a:work");
        list.append(CalEvent(std::move(event)));
    }
    return list;
}

void WelcomeSummary(benchmark::State& state)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date now = calendar.date(2026, 3, 10, 9, 30);
    const QList<CalEvent> visible = events(calendar, now);
    const Rhythm rhythm(visible, {});
    const Itinerary itinerary(visible, QTimeZone::systemTimeZone());
    // The same shape for any event, so looking one up adds next to nothing to the time.
    const auto shape = [](const CalEvent&) { return CalendarShape(CalendarShape::dot); };
    int habits = 0;
    for (auto _ : state) {
        const FirstRunFound found = FirstRunFound::read(visible, 3, itinerary, rhythm, now, shape);
        habits = int(found.habits.size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["habits"] = habits;
}
BENCHMARK(WelcomeSummary)->Unit(benchmark::kMillisecond);

void ZoneMenuTexts(benchmark::State& state)
{
    // Fetched before the loop, so making the list is not timed, only the texts.
    const QList<ZoneMenu::Region>& regions = ZoneMenu::regions();
    // One moment for the whole run, since a zone's offset can depend on the date.
    const QDateTime at = QDateTime::currentDateTimeUtc();
    int zones = 0;
    for (auto _ : state) {
        // Starts again with each pass, so the counter shows the zones of one pass and not a sum
        // over all iterations.
        zones = 0;
        for (const ZoneMenu::Region& region : regions) {
            for (const QString& id : region.ids) {
                benchmark::DoNotOptimize(ZoneMenu::itemText(id, at));
                ++zones;
            }
        }
    }
    state.counters["zones"] = zones;
}
BENCHMARK(ZoneMenuTexts)->Unit(benchmark::kMillisecond);

} // namespace
