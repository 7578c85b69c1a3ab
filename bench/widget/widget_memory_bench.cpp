// What the widget holds in memory: its window showing the large face of a 200-item snapshot on
// an X server, 3 s after it appeared and after handing freed memory back, and again after
// 1,000 redraws and 100 replacements of its file. Run under an X server (xvfb-run -a ...); the
// figures are counters in megabytes.
#include "big_snapshot.h"

#include "base/date.h"
#include "widget/extension/widget_window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

void turn(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Resident and private dirty megabytes of this process, after giving freed memory back.
std::pair<double, double> held()
{
    malloc_trim(0);
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    double resident = 0, dirty = 0;
    if (!rollup.open(QIODevice::ReadOnly))
        return {resident, dirty};
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "Rss:")
            resident = parts[1].toDouble() / 1024;
        else if (parts[0] == "Private_Dirty:")
            dirty = parts[1].toDouble() / 1024;
    }
    return {resident, dirty};
}

void LargeFaceInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        bigSnapshot(Date::now()).write();
        WidgetWindow::Services services;
        services.open = [](const QString&) {};
        WidgetWindow window(WidgetSize::large, services);
        int rebuilds = 0;
        QObject::connect(&window, &WidgetWindow::rebuilt, [&rebuilds] { ++rebuilds; });
        window.show();
        turn(3000);
        const auto [resident, dirty] = held();
        state.counters["resident MB"] = resident;
        state.counters["private dirty MB"] = dirty;

        for (int i = 0; i < 1000; ++i) {
            window.update();
            QCoreApplication::processEvents();
        }
        for (int i = 0; i < 100; ++i) {
            const int before = rebuilds;
            bigSnapshot(Date::now()).write();
            QElapsedTimer waited;
            waited.start();
            while (rebuilds == before && waited.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        turn(500);
        const auto [residentAfter, dirtyAfter] = held();
        state.counters["resident MB after"] = residentAfter;
        state.counters["private dirty MB after"] = dirtyAfter;
    }
}
BENCHMARK(LargeFaceInMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // The widget's file goes to a folder of its own, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
