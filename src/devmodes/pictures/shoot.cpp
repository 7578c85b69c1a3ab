/*
 * Pictures one live widget into the screenshot folder. The widget is grabbed as it stands first;
 * only when that comes out null or uniform is it drawn again into a new image, and the first
 * picture with content is saved.
 */
#include "shell/shoot.h"

#include "devmodes/pictures/snapshots.h"
#include "ui/capture.h"

#include <QDir>
#include <QLayout>
#include <QPainter>
#include <QWidget>

namespace {

// A fresh drawing of the view and its children, for a window whose own picture came out blank.
QImage rendered(QWidget& view)
{
    const qreal scale = view.devicePixelRatioF();
    // The image is sized in device pixels: a 400 by 300 view at ratio 2 needs 800 by 600. Setting
    // the ratio afterwards keeps the painting in the view's own coordinates.
    QImage picture(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

// True means the picture had content, not that its file was written; savePng keeps count of failed
// writes.
bool taken(const QImage& picture, const QWidget& view, const QString& name, const char* via)
{
    if (picture.isNull() || Capture::uniform(picture))
        return false;
    Snapshots::savePng(picture, QDir(*Shoot::folder), name);
    Snapshots::say(QStringLiteral("shot %1 %2x%3 via %4").arg(name).arg(view.width()).arg(view.height()).arg(QLatin1String(via)));
    return true;
}

} // namespace

bool Shoot::png(QWidget* view, const QString& name)
{
    if (!view || !folder)
        return false;
    if (QLayout* layout = view->layout())
        layout->activate();
    QDir().mkpath(*folder);
    if (taken(view->grab().toImage(), *view, name, "cacheDisplay") || taken(rendered(*view), *view, name, "layer.render"))
        return true;
    Snapshots::say(QStringLiteral("blank ") + name);
    return false;
}
