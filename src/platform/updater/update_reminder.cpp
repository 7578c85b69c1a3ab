/*
 * Boils the driver's notices down to onChange: a scheduled find passes its version, while the
 * user's attention or the session's end passes none.
 */
#include "platform/updater/update_reminder.h"

void UpdateReminder::willHandleShowingUpdate(const Release& release, bool userInitiated)
{
    if (!userInitiated)
        tell(release.version);
}

void UpdateReminder::didReceiveUserAttention(const Release&)
{
    tell(std::nullopt);
}

void UpdateReminder::willFinishUpdateSession()
{
    tell(std::nullopt);
}

void UpdateReminder::tell(std::optional<QString> version)
{
    if (onChange)
        onChange(std::move(version));
}
