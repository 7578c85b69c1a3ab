#include "ui/colors.h"

#include <QPainter>

QColor qColor(Rgb rgb)
{
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), float(rgb.alpha));
}

QColor qColor(CalendarShape shape, bool night)
{
    return qColor(shape.color(night));
}

QImage swatch(CalendarShape shape, qreal scale)
{
    constexpr int side = 12;
    QImage image(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(shape, false));
    painter.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 3, 3);
    return image;
}
