// The week window lays its page out again on every resize and slide frame: these are the costs
// of one layout of a dense and of an ordinary week at the window's default size.
#include "dense_week.h"

#include <benchmark/benchmark.h>

namespace {

using namespace DenseWeek;

void layWeek(benchmark::State& state, const WeekLayout::Input& input)
{
    for (auto _ : state) {
        WeekLayout layout(input);
        benchmark::DoNotOptimize(layout.items.data());
    }
}

void denseWeek(benchmark::State& state)
{
    layWeek(state, dense());
}
BENCHMARK(denseWeek)->Unit(benchmark::kMicrosecond);

void ordinaryWeek(benchmark::State& state)
{
    WeekLayout::Input in;
    in.events = week(56, 4);
    in.weekStart = monday;
    in.now = berlin().date(2026, 2, 4, 10, 7);
    in.size = QSizeF(1240, 800 - 40);
    in.rhythm = routine();
    layWeek(state, in);
}
BENCHMARK(ordinaryWeek)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
