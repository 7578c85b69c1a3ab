// What one film frame costs the film's clock at the film's size and scale (1240 × 760 at 2)
// over a landing's 24 frames, taken faster than the writer's pool encodes them, so each frame
// holds pixels of its own: drawn into fresh memory, or into pixels prepared before the landing.
#include "devmodes/live/frame_writer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr QSize filmSize(1240, 760);
constexpr int landingFrames = 24;

void Landing(benchmark::State& state)
{
    QTemporaryDir dir;
    QWidget view;
    view.setAutoFillBackground(true);
    view.resize(filmSize);
    FrameWriter frames{QDir(dir.path())};
    if (state.range(0) != 0) {
        frames.prepare(view, landingFrames);
        frames.finish();
    }
    for (auto _ : state)
        frames.take(view, QStringLiteral("land"));
}
// 0: fresh pixels; 1: prepared ones.
BENCHMARK(Landing)->Arg(0)->Arg(1)->Iterations(landingFrames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
