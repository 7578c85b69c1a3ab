// A drag in the week grid runs once for every pointer move: the cost of one update of a move
// across the dense week at the window's default size, alone and with the grid painted again as
// the page shows it, offscreen at the screen's scale (QT_SCALE_FACTOR=2 for a scale-2 screen).
#include "../week_layout/dense_week.h"

#include "week/grid_gestures.h"
#include "week/week_gesture.h"
#include "week/week_grid.h"
#include "week/week_page.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace denseweek;

const WeekLayout::Item& firstBlock(const WeekLayout& layout)
{
    return layout.items.first();
}

QPointF centreOf(const WeekLayout& layout, const WeekLayout::Item& item)
{
    return {layout.axis + layout.columns[item.day].x + item.x + item.w / 2, item.y + item.h / 2};
}

// Back and forth across the week, a few points a step.
QPointF stepFrom(QPointF from, int step)
{
    const double dx = (step % 200) * 5.0;
    return from + QPointF(dx, dx / 3);
}

void dragUpdate(benchmark::State& state)
{
    const WeekLayout layout(denseInput());
    const WeekLayout::Item& item = firstBlock(layout);
    const QPointF from = centreOf(layout, item);
    WeekGesture gesture;
    gesture.pressBlock(item, WeekDrag::Kind::move, from);
    int step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(gesture.update(layout, stepFrom(from, step++), {}));
}
BENCHMARK(dragUpdate)->Unit(benchmark::kMicrosecond);

// The page's own gestures moved on, then the grid painted with the ghost.
void dragUpdatePainted(benchmark::State& state)
{
    const WeekLayout::Input dense = denseInput();
    WeekPage::Inputs in;
    in.events = dense.events;
    in.weekStart = dense.weekStart;
    in.now = dense.now;
    in.scrollable = false;
    in.rhythm = dense.rhythm;
    in.itinerary = dense.itinerary;
    WeekPage page(in, {});
    page.resize(1240, 800 - 40);
    const WeekLayout& layout = page.layout();
    const int index = 0;
    const QPointF from = centreOf(layout, layout.items[index]);
    const WeekPage::GridHit hit{WeekPage::GridHit::Part::block, layout.items[index].day, index};
    const qreal scale = page.grid().devicePixelRatioF();
    QImage canvas((QSizeF(layout.width, page.grid().gridHeight()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    int step = 0;
    for (auto _ : state) {
        page.gestures.changed(hit, {from, stepFrom(from, ++step), {}});
        QPainter painter(&canvas);
        page.grid().paintAll(painter);
    }
    page.gestures.ended(hit, {from, from, {}});
}
BENCHMARK(dragUpdatePainted)->Unit(benchmark::kMillisecond);

} // namespace
