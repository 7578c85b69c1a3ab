/*
 * Lays a view out inside margins on a flat colour and cuts its corners with a widget mask, rebuilt
 * at each resize of the card.
 */
#include "devmodes/pictures/backdrop_card.h"

#include "ui/shapes.h"

#include <QPainter>
#include <QVBoxLayout>

BackdropCard::BackdropCard(QWidget* view, QMargins margins, const QColor& ground, qreal radius)
    : view_(view), ground_(ground), radius_(radius)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->addWidget(view);
}

void BackdropCard::paintEvent(QPaintEvent* /*event*/)
{
    QPainter(this).fillRect(rect(), ground_);
}

void BackdropCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (radius_ > 0) {
        // The mask is in the view's own coordinates, so it starts at the origin whatever the
        // margins.
        const QPainterPath corners = Shapes::continuousRect(QRectF(QPointF(), QSizeF(view_->size())), radius_);
        view_->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    }
}
