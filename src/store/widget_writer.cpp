#include "store/widget_writer.h"

namespace {

// A write of unchanged content is repeated after this long.
constexpr double rewriteAge = 3600;

} // namespace

bool WidgetWriter::due(const WidgetSnapshot& snapshot)
{
    Print print{snapshot.items, snapshot.allDay.value_or(QStringList()).join(u'|')};
    if (print == last_ && !dueAgain(snapshot.written))
        return false;
    last_ = std::move(print);
    lastWritten_.store(snapshot.written, std::memory_order_relaxed);
    return true;
}

bool WidgetWriter::dueAgain(Date written) const
{
    return written - lastWritten_.load(std::memory_order_relaxed) > rewriteAge;
}

void WidgetWriter::write(const WidgetSnapshot& snapshot)
{
    if (!due(snapshot))
        return;
    // The widget program watches the file, so the new file is its reload.
    WidgetSnapshot::write(snapshot.encode(forms_.of(snapshot.items, &WidgetSnapshot::form)));
}
