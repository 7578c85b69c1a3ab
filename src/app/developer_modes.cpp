#include "app/developer_modes.h"

#include "devmodes/checks/self_checks.h"
#include "devmodes/checks/swipe_check.h"
#include "devmodes/gallery/render_qa.h"
#include "devmodes/live/ax_host.h"
#include "devmodes/live/live_modes.h"
#include "devmodes/live/live_task.h"
#include "devmodes/pictures/picture_run.h"
#include "devmodes/stress/stress.h"

namespace {

// The stress mode, the screen gallery and the slide pictures draw offscreen too, before any
// event loop turns.
std::optional<int> drawingModes(const Switches::Route& route, int argc, char** argv)
{
    switch (route.mode) {
    case Switches::Mode::stress:
        return PictureRun::offscreen(argc, argv, [&] { return Stress::run(route.value, route.only) ? 0 : 1; });
    case Switches::Mode::renderSlide:
        return PictureRun::offscreen(argc, argv, [&] {
            Snapshots::renderSlide(route.value);
            return 0;
        });
    case Switches::Mode::renderAssistant:
        return PictureRun::offscreen(argc, argv, [&] {
            Snapshots::renderAssistant(route.value);
            return 0;
        });
    case Switches::Mode::renderViews:
        return PictureRun::offscreen(argc, argv, [&] {
            const QString path = route.value;
            return LiveTask::run([path] { return Snapshots::renderViews(path); });
        });
    case Switches::Mode::renderLive:
        return PictureRun::offscreen(argc, argv, [&] {
            Snapshots::renderLive(route.value);
            return 0;
        });
    case Switches::Mode::filmSlide:
        return PictureRun::offscreen(argc, argv, [&] {
            const QString path = route.value;
            return LiveTask::run([path] { return Snapshots::filmSlide(path); });
        });
    case Switches::Mode::renderQA:
        return PictureRun::offscreen(argc, argv, [&] {
            RenderQA::run(route.value);
            return 0;
        });
    default: return std::nullopt;
    }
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
