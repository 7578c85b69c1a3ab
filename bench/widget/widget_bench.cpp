// The widget's work for one redraw: reading the day and painting the large face at scale 2 from
// a 200-item snapshot, and building that snapshot's timeline.
#include "big_snapshot.h"

#include "base/day_calendar.h"
#include "widget/shared/widget_face.h"
#include "widget/shared/widget_timeline.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const Date moment = DayCalendar::current().date(2026, 9, 25, 9, 0);

void LargeFace(benchmark::State& state)
{
    QImage image(QSize(364, 382) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    WidgetFace face;
    face.snap = bigSnapshot(moment);
    face.now = moment;
    face.size = WidgetSize::large;
    for (auto _ : state) {
        QPainter painter(&image);
        face.paintTile(painter, true);
    }
}
BENCHMARK(LargeFace)->Unit(benchmark::kMillisecond);

void Timeline(benchmark::State& state)
{
    const WidgetSnapshot snap = bigSnapshot(moment);
    for (auto _ : state)
        benchmark::DoNotOptimize(WidgetTimeline::timeline(moment, snap));
}
BENCHMARK(Timeline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
