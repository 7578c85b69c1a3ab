#include "ui/font_warmup.h"

#include <QFontDatabase>
#include <QtConcurrent/QtConcurrentRun>

QFuture<void> FontWarmup::start()
{
    // The font database is shared by all threads and guarded by Qt's own lock.
    static const QFuture<void> reading = QtConcurrent::run([] { QFontDatabase::families(); });
    return reading;
}
