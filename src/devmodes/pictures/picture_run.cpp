/*
 * Maps a switch to its picture mode and runs it under an offscreen application, turning the
 * outcome into an exit status.
 */
#include "devmodes/pictures/picture_run.h"

#include "devmodes/pictures/picture_modes.h"
#include "devmodes/pictures/snapshots.h"

#include <QApplication>

#include <functional>

namespace PictureRun {

namespace {

std::function<void(const QString&)> modeOf(Switches::Mode mode)
{
    switch (mode) {
    case Switches::Mode::render: return Snapshots::render;
    case Switches::Mode::renderAlerts: return Snapshots::renderAlerts;
    case Switches::Mode::renderSite: return Snapshots::renderSite;
    // The empty function is how run() learns that the switch is not a picture mode and returns no
    // status, before any application is created.
    default: return {};
    }
}

} // namespace

std::optional<int> run(const Switches::Route& route, int argc, char** argv)
{
    const auto mode = modeOf(route.mode);
    if (!mode)
        return std::nullopt;
    return offscreen(argc, argv, [&] {
        mode(route.value);
        return 0;
    });
}

int offscreen(int argc, char** argv, const std::function<int()>& mode)
{
    // Set before the application exists, which reads them once.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    const int status = mode();
    // A failure reported by the mode itself takes precedence over the status of the writing.
    return status != 0 ? status : Snapshots::status();
}

} // namespace PictureRun
