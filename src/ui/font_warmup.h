#pragma once

#include <QFuture>

// Reads the installed fonts on a worker thread at start-up. Fontconfig reads its configuration
// and the font list the first time any text is measured; without this, the first view to open
// (the today panel, mostly) would wait for it.
namespace FontWarmup {

// Starts the reading, once in the process's life; the future finishes when the fonts are known.
QFuture<void> start();

} // namespace FontWarmup
