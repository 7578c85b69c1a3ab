/*
 * Holds the mark in a widget of fixed size and paints it across the whole rectangle at each paint
 * event.
 */
#include "ui/logo_mark_view.h"

#include "ui/logo_mark.h"

#include <QPainter>

LogoMarkView::LogoMarkView(int stripe, QSize size, QWidget* parent) : QWidget(parent), stripe_(stripe)
{
    setFixedSize(size);
}

void LogoMarkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LogoMark::paint(painter, rect(), stripe_);
}
