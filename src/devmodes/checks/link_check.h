#pragma once

#include <QString>

class CheckReport;

// `--links`: the call link found in each non-empty line of a UTF-8 text file, read as an event's
// notes, with its service and the app link that would open it. A listing to read, not a check:
// it concludes nothing.
namespace LinkCheck {

void run(const QString& path, CheckReport& report);

// A line's first 60 user-perceived characters, with control characters other than tab written
// as "\u" and four hex digits, so a file cannot send escape sequences to the terminal.
QString shown(const QString& line);

} // namespace LinkCheck
