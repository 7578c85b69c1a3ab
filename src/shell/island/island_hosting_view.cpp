/*
 * Wraps the island view, becoming its parent, keeps it filling the whole widget, and reports
 * pointer moves through onPointerMove.
 */
#include "shell/island/island_hosting_view.h"

#include <QMouseEvent>

IslandHostingView::IslandHostingView(QWidget* view, QWidget* parent)
    : QWidget(parent)
    , view_(view)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt sends moves only while a mouse button is held.
    setMouseTracking(true);
    view_->setParent(this);
    view_->setMouseTracking(true);
    resize(fittingSize());
}

QSize IslandHostingView::fittingSize() const
{
    return view_->sizeHint();
}

void IslandHostingView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (onPointerMove)
        onPointerMove();
}

void IslandHostingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
}
