/*
 * Times two batches of week layouts on the store's events and gives the average of each in
 * milliseconds. The order is fixed: the last layout of the first batch is kept and passed into the
 * strip layouts of the second.
 */
#include "devmodes/live/layout_timing.h"

#include "base/day_calendar.h"
#include "store/store.h"
#include "week/day_slide.h"
#include "week/layout/week_itinerary.h"
#include "week/layout/week_routine.h"

#include <QElapsedTimer>

namespace LayoutTiming {
namespace {

constexpr int runs = 20;
constexpr QSizeF windowSize(1240, 760);

WeekLayout::Input input(const Store& store, const QList<CalEvent>& events, Date today)
{
    WeekLayout::Input in;
    in.events = events;
    in.weekStart = today;
    in.now = Date::now();
    in.size = windowSize;
    const Rhythm& rhythm = store.rhythm();
    in.rhythm = WeekRoutine::of(rhythm);
    in.itinerary = WeekItinerary::of(store.itinerary(), &rhythm);
    return in;
}

// Nanoseconds for the whole batch, divided by its runs and then turned into milliseconds:
// 24,000,000 ns over 20 runs are 1.2 ms.
double averageMs(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / runs / 1e6; }

} // namespace

Figures measure()
{
    const Store& store = Store::shared();
    const DayCalendar calendar = DayCalendar::current();
    const Date today = calendar.startOfDay(Date::now());
    // Starts seven days back and spans 21, up to the thirteenth day after today, which covers this
    // week and seven days on both sides. If the store has no answer for that span, its visible
    // events are used.
    const QList<CalEvent> events = store.days(calendar.addingDays(today, -7), 21).value_or(store.visible());
    Figures figures;
    figures.events = events.size();

    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<const WeekLayout> rest;
    for (int i = 0; i < runs; ++i)
        rest = std::make_shared<const WeekLayout>(input(store, events, today));
    figures.restMs = averageMs(clock);

    clock.restart();
    for (int i = 0; i < runs; ++i) {
        WeekLayout::Input in = input(store, events, today);
        in.strip = WeekLayout::Strip{DaySlide::reachDays, DaySlide::reachDays, rest};
        const WeekLayout strip(in);
    }
    figures.stripMs = averageMs(clock);
    return figures;
}

QString line(const Figures& figures)
{
    return QString::asprintf("layout on %d events: rest %.1f ms, swipe strip %.1f ms", int(figures.events),
                             figures.restMs, figures.stripMs);
}

} // namespace LayoutTiming
