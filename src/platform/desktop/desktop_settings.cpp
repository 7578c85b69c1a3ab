/*
 * Starts the desktop's settings program at a given page, choosing GNOME's or KDE's from the
 * environment. Each public function only supplies the page names, and the shared helper does the
 * rest.
 */
#include "platform/desktop/desktop_settings.h"

#include "base/log.h"

#include <QProcess>
#include <QStringList>

namespace {

struct Pane {
    QString gnome;
    QString kde;
    QString name;
};

// Fixed programs with fixed arguments; nothing from outside reaches the command.
void open(const Pane& pane)
{
    // The variable can hold a colon-separated list such as "ubuntu:GNOME", hence the substring
    // tests on upper-case text.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    bool started = false;
    if (desktop.contains(QLatin1String("GNOME")))
        started = QProcess::startDetached(QStringLiteral("gnome-control-center"), {pane.gnome});
    else if (desktop.contains(QLatin1String("KDE")))
        started = QProcess::startDetached(QStringLiteral("systemsettings"), {pane.kde});
    // Reached for an unknown desktop and also when the chosen program could not be started.
    if (!started)
        Log::write(QStringLiteral("no known settings program for ") + pane.name + QStringLiteral("; open the ") +
                   pane.name + QStringLiteral(" settings of your desktop"));
}

} // namespace

void DesktopSettings::openLocation()
{
    open({QStringLiteral("location"), QStringLiteral("kcm_location"), QStringLiteral("location")});
}

void DesktopSettings::openNotifications()
{
    open({QStringLiteral("notifications"), QStringLiteral("kcm_notifications"), QStringLiteral("notification")});
}
