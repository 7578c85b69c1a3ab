#include "ui/capture.h"

#include <QWidget>

namespace Capture {

QImage image(QWidget& widget, qreal scale)
{
    widget.ensurePolished();
    QImage picture(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

bool savePng(QWidget& widget, const QString& path, qreal scale)
{
    return image(widget, scale).save(path, "PNG");
}

} // namespace Capture
