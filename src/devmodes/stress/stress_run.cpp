#include "devmodes/stress/stress.h"

#include "base/formats.h"
#include "base/system_zone.h"
#include "devmodes/pictures/snapshots.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

// The step marks: to the journal or standard error, never to standard output.
Q_LOGGING_CATEGORY(stressStep, "com.kelvoy.stress.step")

namespace Stress {

namespace {

// "▶︎ crowded: 70 events, now Dec 16, 2026, 10:07 AM, zone Europe/Berlin", in the process's
// locale and zone as they are at the header.
QString header(const Scenario& scenario)
{
    return QStringLiteral("\u25B6\uFE0E ") + scenario.name + QStringLiteral(": ")
           + QString::number(scenario.events.size()) + QStringLiteral(" events, now ")
           + Formats::current().formatSkeleton(scenario.now, QStringLiteral("yMMMdjmm")) + QStringLiteral(", zone ")
           + QString::fromUtf8(SystemZone::current().id());
}

// The whole milliseconds on a monotonic clock, so a clock change during a run can make a step
// neither negative nor slow.
qint64 monotonic(const Work& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

} // namespace

Seams Seams::standard()
{
    return {monotonic, Snapshots::say};
}

bool run(const QString& dir, const std::optional<QString>& only, const Seams& seams)
{
    const QDir folder = Snapshots::folder(dir);
    QStringList slow;
    for (const Scenario& scenario : scenarios()) {
        if (only && *only != scenario.name)
            continue;
        seams.print(header(scenario));
        QStringList steps;
        const StepClock time = [&](const QString& step, const Work& work) {
            qCInfo(stressStep).noquote() << QStringLiteral("STEP ") + scenario.name + QLatin1Char('/') + step;
            const qint64 ms = seams.stopwatch(work);
            const QString entry = step + QLatin1Char(' ') + QString::number(ms);
            steps.append(entry);
            if (ms > slowLimit)
                slow.append(scenario.name + QLatin1Char('/') + entry + QStringLiteral(" ms"));
        };
        exercise(scenario, folder, time);
        seams.print(QStringLiteral("  ok  ") + steps.join(QStringLiteral(" \u00B7 ")) + QStringLiteral(" ms"));
    }
    if (!slow.isEmpty())
        seams.print(QStringLiteral("SLOW:\n  ") + slow.join(QStringLiteral("\n  ")));
    seams.print(QStringLiteral("stress done"));
    return slow.isEmpty();
}

} // namespace Stress
