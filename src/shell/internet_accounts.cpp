/*
 * Opens the calendar root as a folder through the desktop opener.
 */
#include "shell/internet_accounts.h"

#include "platform/desktop/desktop_opener.h"

namespace InternetAccounts {

void open(const QString& calendarRoot)
{
    DesktopOpener::openFolder(calendarRoot);
}

} // namespace InternetAccounts
