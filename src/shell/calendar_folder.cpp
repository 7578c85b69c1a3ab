/*
 * Shows the calendar folder by passing its root to DesktopOpener.
 */
#include "shell/calendar_folder.h"

#include "platform/desktop/desktop_opener.h"

namespace CalendarFolder {

void show(const QString& calendarRoot)
{
    DesktopOpener::openFolder(calendarRoot);
}

} // namespace CalendarFolder
