/*
 * Paints the resting scroll bar from a stored pixmap and redraws that only when the text built by
 * state differs from the one it was drawn for. Under the pointer or while dragged, the base class
 * paints and the pixmap is left untouched.
 */
#include "week/grid_scroll_bar.h"

#include "week/week_paint.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

GridScrollBar::GridScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

QString GridScrollBar::state(qreal scale) const
{
    // Anything that alters the resting look must be part of this key, or a stale picture stays.
    // Enabled and active share one number: 3 means both.
    return QStringLiteral("%1x%2@%3 %4-%5 %6 %7 %8 %9")
        .arg(width())
        .arg(height())
        .arg(scale)
        .arg(minimum())
        .arg(maximum())
        .arg(pageStep())
        .arg(sliderPosition())
        .arg(int(isEnabled()) + 2 * int(isActiveWindow()))
        .arg(palette().cacheKey());
}

void GridScrollBar::paintEvent(QPaintEvent* event)
{
    if (underMouse() || isSliderDown()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const qreal scale = WeekPaint::scaleOf(painter);
    const QString now = state(scale);
    if (now != shown_) {
        // Sized in device pixels: 10 by 400 at scale 1.5 makes 15 by 600.
        picture_ = QPixmap((QSizeF(size()) * scale).toSize());
        picture_.setDevicePixelRatio(scale);
        picture_.fill(Qt::transparent);
        // Drawn by the style as the scroll bar draws itself at rest: rendering the widget from
        // inside its own paint would paint it recursively.
        QPainter into(&picture_);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &into, this);
        shown_ = now;
    }
    painter.drawPixmap(0, 0, picture_);
}
