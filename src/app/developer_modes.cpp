#include "app/developer_modes.h"

#include "devmodes/checks/self_checks.h"
#include "devmodes/checks/swipe_check.h"
#include "devmodes/pictures/picture_run.h"

std::optional<int> DeveloperModes::run(const Switches::Route& route, int argc, char** argv)
{
    if (auto status = PictureRun::run(route, argc, argv))
        return status;
    if (route.mode == Switches::Mode::swipeCheck)
        return SwipeCheck::main(argc, argv);
    return SelfChecks::run(route.switchText, route.value, route.icloud, argc, argv);
}
