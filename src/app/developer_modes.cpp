#include "app/developer_modes.h"

#include "devmodes/checks/self_checks.h"
#include "devmodes/pictures/picture_run.h"

std::optional<int> DeveloperModes::run(const Switches::Route& route, int argc, char** argv)
{
    if (auto status = PictureRun::run(route, argc, argv))
        return status;
    return SelfChecks::run(route.switchText, route.value, route.icloud, argc, argv);
}
