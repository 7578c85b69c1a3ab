/*
 * Turns the core's colour values into QColor for painting. The overloads for a shape and a phase
 * both pass through the Rgb one, so a change there reaches them and the swatch alike.
 */
#include "ui/colors.h"

#include "core/ink.h"

#include <QPainter>

QColor qColor(Rgb rgb)
{
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), float(rgb.alpha));
}

QColor qColor(CalendarShape shape, bool night)
{
    return qColor(shape.color(night));
}

QColor qColor(const Sky::Phase& phase)
{
    return qColor(phase.color());
}

QColor inkOn(const Sky::Phase& phase)
{
    return phase.wantsInk ? qColor(Ink::ink) : QColor(Qt::white);
}

QColor white(qreal opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QImage swatch(CalendarShape shape, bool night, qreal scale)
{
    constexpr int side = 12;
    // At scale 2 the image holds 24 by 24 pixels; the pixel ratio set next lets the drawing below
    // keep to 12-point coordinates.
    QImage image(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(shape, night));
    painter.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 3, 3);
    return image;
}
