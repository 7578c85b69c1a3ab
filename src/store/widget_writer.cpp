#include "store/widget_writer.h"

namespace {

// A write of unchanged content is repeated after this long.
constexpr double rewriteAge = 3600;

} // namespace

void WidgetWriter::write(const WidgetSnapshot& snapshot)
{
    Print print{snapshot.items, snapshot.allDay.value_or(QStringList()).join(u'|')};
    if (print == last_ && snapshot.written - lastWritten_ <= rewriteAge)
        return;
    // Remembered before writing: a failed write is not retried until something changes or the
    // hour has passed. The widget program watches the file, so the new file is its reload.
    last_ = std::move(print);
    lastWritten_ = snapshot.written;
    snapshot.write();
}
