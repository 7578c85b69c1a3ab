/*
 * Stores a tray item's text and last click, which stands in for its position.
 */
#include "platform/statusitem/status_item.h"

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
    // Stored before the signal, so its slots already find the new buttonFrame.
    lastClick_ = at;
    Q_EMIT clicked(at);
}
