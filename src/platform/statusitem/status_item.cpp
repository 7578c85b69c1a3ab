#include "platform/statusitem/status_item.h"

#include "platform/statusitem/sni_status_item.h"
#include "platform/statusitem/tray_icon_status_item.h"

std::unique_ptr<StatusItem> StatusItem::make(const QString& id)
{
    if (SniStatusItem::watcherRuns())
        return std::make_unique<SniStatusItem>(id);
    return std::make_unique<TrayIconStatusItem>();
}

std::optional<QRect> StatusItem::buttonFrame() const
{
    if (!lastClick_)
        return std::nullopt;
    return QRect(*lastClick_, QSize(1, 1));
}

void StatusItem::keepTitle(const QString& text, bool bold)
{
    title_ = text;
    bold_ = bold;
}

void StatusItem::noteClick(QPoint at)
{
    lastClick_ = at;
    Q_EMIT clicked(at);
}
