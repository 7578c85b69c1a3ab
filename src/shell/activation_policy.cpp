#include "shell/activation_policy.h"

namespace Activation {

namespace {
ActivationPolicy current = ActivationPolicy::regular;
} // namespace

ActivationPolicy policy()
{
    return current;
}

void setPolicy(ActivationPolicy policy)
{
    current = policy;
}

ActivationPolicy forLaunch(bool screenshotMode, bool showInDock)
{
    return !screenshotMode && showInDock ? ActivationPolicy::regular : ActivationPolicy::accessory;
}

} // namespace Activation
