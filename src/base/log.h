#pragma once

#include <QString>

// The diagnostics log "kelvoy.log" in the application's own folder: one line per entry, the
// local time as "yyyy-MM-dd HH:mm:ss", a blank and the text. It stays small by cutting a file
// past 256,000 bytes back to its newest 128,000 bytes before the next entry. Failures are
// swallowed: the worst outcome is a lost entry.
namespace Log {

// "Kelvoy", or "Kelvoy Debug" for a debug build.
QString folderName();
QString url();
void write(const QString& text);

} // namespace Log
