/*
 * Wraps a widget in a frameless, vertically scrolling area that lets whatever lies behind it show
 * through.
 */
#include "ui/plain_scroll.h"

#include <QScrollArea>

QScrollArea* plainScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of `content` here.
    scroll->setWidget(content);
    // Setting the widget had it fill its ground.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}
