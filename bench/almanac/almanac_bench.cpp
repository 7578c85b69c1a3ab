// A page turn in the week window's month and year modes: making the page's plan and painting it
// at 1240 by 760, at scale 1 and 2, from the almanac of a busy year (the layout benchmark's
// dense week in every week of the year, with three trips). A turn comes from the page before,
// painted untimed with no stamps kept from earlier pages, so the page turned to shares only
// the texts a turn from it would; a cold paint is the first page painted, with no stamps at
// all. A repaint alone paints the plan.
#include "almanac/month_page.h"
#include "almanac/text_stamps.h"
#include "almanac/year_page.h"
#include "base/day_calendar.h"
#include "reading/rhythm.h"

#include "../support/dense_week.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const DayCalendar& berlin()
{
    static const DayCalendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

const QSize window(1240, 760);
const Date now = berlin().date(2026, 3, 18, 10, 7);

// The dense week in every week of the year; the stand-ups repeat, so they are routine.
QList<CalEvent> busyYear()
{
    QList<CalEvent> events;
    const Date first = berlin().date(2026, 1, 5);
    for (int week = 0; week < 52; ++week)
        events += DenseWeek::week(berlin(), berlin().addingDays(first, 7 * week), 600, 40, week * 1000);
    for (CalEvent& event : events)
        event.edit().repeats = event->title == u"Standup";
    return events;
}

void travel(Itinerary& itinerary, int month, int day, int days, const QString& name, const char* zone)
{
    const Itinerary::Place place{name, QTimeZone(zone)};
    for (int i = 0; i < days; ++i)
        itinerary.byDay.insert(Itinerary::key(berlin().addingDays(berlin().date(2026, month, day), i)), place);
}

const Almanac& almanac()
{
    static const Almanac made = [] {
        Itinerary trips({}, QTimeZone("Europe/Berlin"));
        travel(trips, 3, 5, 9, QStringLiteral("Tokyo"), "Asia/Tokyo");
        travel(trips, 3, 26, 10, QStringLiteral("New York"), "America/New_York");
        travel(trips, 9, 12, 6, QStringLiteral("Lisbon"), "Europe/Lisbon");
        return Almanac(busyYear(), Rhythm({}, {}), std::move(trips),
                       [](const CalEvent& e) { return CalendarShape(CalendarShape::Value(e->title.size() % 9)); });
    }();
    return made;
}

QImage canvas(qreal scale)
{
    QImage image(window * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    return image;
}

void paint(QImage& image, const PagePlan& plan)
{
    QPainter painter(&image);
    plan.paint(painter);
}

using Draw = PagePlan (*)(qreal scale);

void turn(benchmark::State& state, Draw draw, Draw before)
{
    const qreal scale = qreal(state.range(0));
    QImage image = canvas(scale);
    for (auto _ : state) {
        state.PauseTiming();
        TextStamps::forget();
        paint(image, before(scale));
        state.ResumeTiming();
        paint(image, draw(scale));
    }
}

void cold(benchmark::State& state, Draw draw)
{
    const qreal scale = qreal(state.range(0));
    QImage image = canvas(scale);
    for (auto _ : state) {
        state.PauseTiming();
        TextStamps::forget();
        state.ResumeTiming();
        paint(image, draw(scale));
    }
}

// The plan alone: a turn's cost less its first paint.
void plan(benchmark::State& state, Draw draw)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(draw(qreal(state.range(0))));
}

void repaint(benchmark::State& state, Draw draw)
{
    QImage image = canvas(qreal(state.range(0)));
    const PagePlan plan = draw(qreal(state.range(0)));
    for (auto _ : state)
        paint(image, plan);
    state.counters["texts"] = double(plan.texts.size());
    state.counters["fills"] = double(plan.fills.size());
}

PagePlan month(qreal scale)
{
    return MonthPage::draw(berlin().date(2026, 3, 1), almanac(), now, window, scale);
}

PagePlan monthBefore(qreal scale)
{
    return MonthPage::draw(berlin().date(2026, 2, 1), almanac(), now, window, scale);
}

PagePlan year(qreal scale)
{
    return YearPage::draw(2026, almanac(), now, window, scale);
}

PagePlan yearBefore(qreal scale)
{
    return YearPage::draw(2025, almanac(), now, window, scale);
}

void MonthTurn(benchmark::State& state) { turn(state, month, monthBefore); }
void MonthCold(benchmark::State& state) { cold(state, month); }
void YearTurn(benchmark::State& state) { turn(state, year, yearBefore); }
void YearCold(benchmark::State& state) { cold(state, year); }
void MonthPlan(benchmark::State& state) { plan(state, month); }
void YearPlan(benchmark::State& state) { plan(state, year); }
void MonthRepaint(benchmark::State& state) { repaint(state, month); }
void YearRepaint(benchmark::State& state) { repaint(state, year); }

BENCHMARK(MonthTurn)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthCold)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(YearTurn)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(YearCold)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthPlan)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(YearPlan)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(YearRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QApplication app(argc, argv);
    almanac(); // built once, before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
