// Day arithmetic sits under every layout and reading pass: these are its unit costs.
#include "base/day_calendar.h"

#include <benchmark/benchmark.h>

namespace {

const DayCalendar berlin(QTimeZone("Europe/Berlin"));

// Moments seven hours apart, wrapping within one year so every call stays in ordinary dates.
const Date yearStart = berlin.date(2026, 3, 1, 10, 0);

Date step(Date date)
{
    const Date next = date + 3600 * 7;
    return next - yearStart > 365 * 86400 ? yearStart : next;
}

void startOfDay(benchmark::State& state)
{
    Date date = yearStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(berlin.startOfDay(date));
        date = step(date);
    }
}
BENCHMARK(startOfDay);

void components(benchmark::State& state)
{
    Date date = yearStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(berlin.components(date));
        date = step(date);
    }
}
BENCHMARK(components);

void addingDays(benchmark::State& state)
{
    const Date date = yearStart;
    int days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(berlin.addingDays(date, ++days % 400));
}
BENCHMARK(addingDays);

} // namespace

BENCHMARK_MAIN();
