// A drag in the week grid runs once for every pointer move: the cost of one update of a move
// across the dense week at the window's default size.
#include "../week_layout/dense_week.h"

#include "week/week_gesture.h"

#include <benchmark/benchmark.h>

namespace {

using namespace denseweek;

void dragUpdate(benchmark::State& state)
{
    const WeekLayout layout(denseInput());
    const WeekLayout::Item& item = layout.items.first();
    const QPointF from(layout.axis + layout.columns[item.day].x + item.x + item.w / 2, item.y + item.h / 2);
    WeekGesture gesture;
    gesture.pressBlock(item, WeekDrag::Kind::move, from);
    int step = 0;
    for (auto _ : state) {
        // Back and forth across the week, a few points a step.
        const double dx = (step++ % 200) * 5.0;
        benchmark::DoNotOptimize(gesture.update(layout, from + QPointF(dx, dx / 3), {}));
    }
}
BENCHMARK(dragUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
