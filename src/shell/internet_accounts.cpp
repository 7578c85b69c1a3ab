#include "shell/internet_accounts.h"

#include <QDesktopServices>
#include <QUrl>

namespace InternetAccounts {

void open(const QString& calendarRoot)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(calendarRoot));
}

} // namespace InternetAccounts
