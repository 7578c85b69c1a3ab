/*
 * Paints a filled rounded rectangle with an outline, repainting whenever its colours are set.
 */
#include "panel/panel_card.h"

#include <QPainter>

void PanelCard::setColors(QColor background, QColor border)
{
    background_ = background;
    border_ = border;
    update();
}

void PanelCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border_, 1));
    painter.setBrush(background_);
    // The half-point inset keeps the one-point outline inside the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
