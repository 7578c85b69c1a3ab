#include "store/widget_writer.h"

#include <QHash>

namespace {

// A write of unchanged content is repeated after this long.
constexpr double rewriteAge = 3600;

} // namespace

bool WidgetWriter::due(const WidgetSnapshot& snapshot)
{
    Print print{snapshot.items, snapshot.allDay.value_or(QStringList()).join(u'|')};
    if (print == last_ && snapshot.written - lastWritten_ <= rewriteAge)
        return false;
    last_ = std::move(print);
    lastWritten_ = snapshot.written;
    return true;
}

void WidgetWriter::write(const WidgetSnapshot& snapshot)
{
    if (!due(snapshot))
        return;
    QHash<QString, qsizetype> before;
    before.reserve(writtenItems_.size());
    for (qsizetype i = 0; i < writtenItems_.size(); ++i)
        before.insert(writtenItems_[i].id, i);
    QList<QByteArray> forms;
    forms.reserve(snapshot.items.size());
    for (const WidgetSnapshot::Item& item : snapshot.items) {
        const qsizetype at = before.value(item.id, -1);
        forms.append(at >= 0 && writtenItems_[at] == item ? writtenForms_[at] : WidgetSnapshot::form(item));
    }
    // The widget program watches the file, so the new file is its reload.
    WidgetSnapshot::write(snapshot.encode(forms));
    writtenItems_ = snapshot.items;
    writtenForms_ = std::move(forms);
}
