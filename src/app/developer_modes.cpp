/*
 * Offers a route to the groups of developer modes in turn and returns the status of the first that
 * takes it. The picture run is asked first, then the stress and folder modes, which run offscreen,
 * then the two modes with a case of their own. Whatever is left goes to the self checks, whose
 * answer is returned as it is, none included.
 */
#include "app/developer_modes.h"

#include "devmodes/checks/self_checks.h"
#include "devmodes/checks/swipe_check.h"
#include "devmodes/gallery/render_qa.h"
#include "devmodes/live/ax_host.h"
#include "devmodes/live/live_modes.h"
#include "devmodes/live/live_task.h"
#include "devmodes/pictures/picture_run.h"
#include "devmodes/stress/stress.h"

#include <functional>

namespace {

// A mode that writes into the folder it is given; its status.
using FolderMode = std::function<int(const QString&)>;

// Such a mode returns nothing, so its status is 0 whenever it comes back.
FolderMode done(void (*mode)(const QString&))
{
    return [mode](const QString& path) {
        mode(path);
        return 0;
    };
}

// The modes that await their work run as a task while the event loop turns.
FolderMode task(QCoro::Task<> (*mode)(QString))
{
    // The inner function keeps its own copy of the path, and the mode takes its text by value, so
    // neither leans on the caller's string while the task waits.
    return [mode](const QString& path) { return LiveTask::run([mode, path] { return mode(path); }); };
}

FolderMode folderMode(Switches::Mode mode)
{
    // Any other mode gives an empty function, which drawingModes tests before it starts anything
    // offscreen.
    switch (mode) {
    case Switches::Mode::renderSlide: return done(Snapshots::renderSlide);
    case Switches::Mode::renderAssistant: return done(Snapshots::renderAssistant);
    case Switches::Mode::renderLive: return done(Snapshots::renderLive);
    case Switches::Mode::renderNext: return done(Snapshots::renderNext);
    case Switches::Mode::renderQA: return done(RenderQA::run);
    case Switches::Mode::renderViews: return task(Snapshots::renderViews);
    case Switches::Mode::filmSlide: return task(Snapshots::filmSlide);
    default: return {};
    }
}

// The stress mode, the screen gallery and the live and motion modes draw offscreen too.
std::optional<int> drawingModes(const Switches::Route& route, int argc, char** argv)
{
    // A true result from the stress run becomes exit status 0, a false one 1.
    if (route.mode == Switches::Mode::stress)
        return PictureRun::offscreen(argc, argv, [&] { return Stress::run(route.value, route.only) ? 0 : 1; });
    const FolderMode mode = folderMode(route.mode);
    if (!mode)
        return std::nullopt;
    return PictureRun::offscreen(argc, argv, [&] { return mode(route.value); });
}

} // namespace

std::optional<int> DeveloperModes::run(const Switches::Route& route, int argc, char** argv)
{
    if (auto status = PictureRun::run(route, argc, argv))
        return status;
    if (auto status = drawingModes(route, argc, argv))
        return status;
    if (route.mode == Switches::Mode::axHost)
        return AxHost::run(route.seconds, argc, argv);
    if (route.mode == Switches::Mode::swipeCheck)
        return SwipeCheck::main(argc, argv);
    return SelfChecks::run(route.switchText, route.value, route.icloud, argc, argv);
}
