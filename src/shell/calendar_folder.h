#pragma once

#include <QString>

// Where the user adds online calendar accounts. On Linux, accounts reach Kelvoy as calendar
// folders that a sync tool keeps (vdirsyncer, a desktop's online accounts), so this opens the
// calendar folder. Nothing is reported.
namespace CalendarFolder {

void show(const QString& calendarRoot);

} // namespace CalendarFolder
