/*
 * Passes each new value to the base class first and then brings the QSystemTrayIcon up to date
 * from it. Title and tooltip share one text that is rebuilt from both kept values, so they may be
 * set in either order. Clicks travel the other way, from the icon's activated signal to noteClick
 * with a screen position.
 */
#include "platform/statusitem/tray_icon_status_item.h"

#include <QCursor>
#include <QPixmap>
#include <QSystemTrayIcon>

TrayIconStatusItem::TrayIconStatusItem()
    : icon_(new QSystemTrayIcon(this))
{
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger)
            return;
        // An invalid frame has no usable centre, so the cursor's place stands in for it.
        const QRect frame = icon_->geometry();
        noteClick(frame.isValid() ? frame.center() : QCursor::pos());
    });
}

TrayIconStatusItem::~TrayIconStatusItem()
{
    icon_->hide();
}

void TrayIconStatusItem::setImage(const QImage& image)
{
    keepImage(image);
    icon_->setIcon(QIcon(QPixmap::fromImage(image)));
    // Shown only once it has an image: a tray icon without one is an empty slot in the panel.
    icon_->show();
}

void TrayIconStatusItem::setTitle(const QString& text, bool bold)
{
    keepTitle(text, bold);
    showToolTip();
}

void TrayIconStatusItem::setToolTip(const QString& text)
{
    keepToolTip(text);
    showToolTip();
}

void TrayIconStatusItem::setMenu(QMenu* menu)
{
    StatusItem::setMenu(menu);
    icon_->setContextMenu(menu);
}

void TrayIconStatusItem::showToolTip()
{
    // An empty title adds no line break, which would leave a blank second line.
    icon_->setToolTip(title().isEmpty() ? toolTip() : toolTip() + QLatin1Char('\n') + title());
}

std::optional<QRect> TrayIconStatusItem::buttonFrame() const
{
    const QRect frame = icon_->geometry();
    if (frame.isValid())
        return frame;
    return StatusItem::buttonFrame();
}

bool TrayIconStatusItem::isShowing() const
{
    return QSystemTrayIcon::isSystemTrayAvailable() && icon_->isVisible();
}
