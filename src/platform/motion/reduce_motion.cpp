/*
 * Reads the desktop's motion setting from KDE's config file or from the gsettings program, and
 * caches the result for callers that cannot wait. The cached path returns the last value while a
 * pool thread refreshes it; two atomics carry the value and the read-in-progress mark between
 * threads. A pinned value bypasses both.
 */
#include "platform/motion/reduce_motion.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>

#include <atomic>
#include <optional>

namespace {

constexpr int gsettingsMs = 1000;

std::atomic<bool> lastRead{false};
std::atomic<bool> reading{false};
// Set and read on the GUI thread only.
std::optional<bool> pinned;

bool onKde()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QStringLiteral("KDE"));
}

QString kdeGlobals()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("kdeglobals"));
}

// The GNOME setting, or none where gsettings is missing or does not answer in time.
std::optional<QString> gnomeAnimations()
{
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(gsettings, { QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                               QStringLiteral("enable-animations") });
    // A timeout, a crash and a non-zero exit all count as no answer, which leaves full motion on.
    if (!process.waitForFinished(gsettingsMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool ReduceMotion::fromGnome(const QString& enableAnimations)
{
    // gsettings ends its output with a newline, so "false\n" has to be trimmed to match.
    return enableAnimations.trimmed() == QStringLiteral("false");
}

bool ReduceMotion::fromKdeGlobals(const QString& path)
{
    const QSettings globals(path, QSettings::IniFormat);
    bool ok = false;
    const double factor = globals.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
    // A missing or non-numeric factor clears ok, so its default of 0 is not mistaken for instant.
    return ok && factor == 0;
}

void ReduceMotion::pin(std::optional<bool> reduced)
{
    pinned = reduced;
}

bool ReduceMotion::enabled()
{
    if (onKde())
        return fromKdeGlobals(kdeGlobals());
    const std::optional<QString> animations = gnomeAnimations();
    return animations && fromGnome(*animations);
}

bool ReduceMotion::current()
{
    if (pinned)
        return *pinned;
    // exchange returns the earlier value, so only the caller that finds false starts a read.
    if (!reading.exchange(true)) {
        QThreadPool::globalInstance()->start([] {
            lastRead = enabled();
            reading = false;
        });
    }
    return lastRead;
}
