// The widget's work for one redraw: reading the day and painting the large face at scale 2 from
// a 200-item snapshot, and building that snapshot's timeline.
#include "base/day_calendar.h"
#include "widget/shared/widget_face.h"
#include "widget/shared/widget_timeline.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

WidgetSnapshot bigSnapshot(Date now)
{
    WidgetSnapshot snap;
    snap.written = now;
    for (int i = 0; i < 200; ++i) {
        WidgetSnapshot::Item item;
        item.id = QStringLiteral("g:me@example.org:%1").arg(i);
        item.title = QStringLiteral("Meeting number %1 about the plan").arg(i);
        item.start = now + 1200 + i * 2700.0;
        item.end = item.start + 1800;
        item.isCall = i % 3 == 0;
        item.ground = i % 7 == 0;
        item.usual = i % 2 == 0;
        snap.items.append(item);
    }
    return snap;
}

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
