// The today panel's paging: one sideways drag step of the swipe host, with both pages' heights
// asked and the window's height following, after the first step has built the next page.
#include "panel/slide_host.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

void DragStep(benchmark::State& state)
{
    QWidget window;
    int made = 0;
    auto* host = new SlideHost(
        [&](int k) {
            ++made;
            return new QLabel(QStringLiteral("Page %1").arg(k));
        },
        &window);
    host->heightFor = [](int k) { return 300.0 + 40 * (k % 2); };
    host->resizeWindow = [&](qreal height, double, const std::optional<QEasingCurve>&) {
        window.resize(360, int(height));
        host->resize(360, int(height));
    };
    window.resize(360, 300);
    host->resize(360, 300);
    window.show();
    QCoreApplication::processEvents();
    host->track({ true, false, false, false, true, -60, 0 });
    const int builtBefore = made;
    qreal dx = -3;
    for (auto _ : state) {
        host->track({ false, false, false, false, true, dx, 0 });
        dx = -dx; // to and fro, so the drag stays between the same two pages
    }
    state.counters["pages built while dragging"] = made - builtBefore;
}
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
