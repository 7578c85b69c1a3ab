// Day arithmetic sits under every layout and reading pass: these are its unit costs.
#include "base/day_calendar.h"

#include <benchmark/benchmark.h>

namespace {

const DayCalendar berlin(QTimeZone("Europe/Berlin"));

void startOfDay(benchmark::State& state)
{
    Date date = berlin.date(2026, 3, 1, 10, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(berlin.startOfDay(date));
        date += 3600 * 7;
    }
}
BENCHMARK(startOfDay);

void components(benchmark::State& state)
{
    Date date = berlin.date(2026, 3, 1, 10, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(berlin.components(date));
        date += 3600 * 7;
    }
}
BENCHMARK(components);

void addingDays(benchmark::State& state)
{
    const Date date = berlin.date(2026, 3, 1, 10, 0);
    int days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(berlin.addingDays(date, ++days % 400));
}
BENCHMARK(addingDays);

} // namespace

BENCHMARK_MAIN();
