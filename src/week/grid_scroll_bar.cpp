#include "week/grid_scroll_bar.h"

#include "week/week_paint.h"

#include <QPainter>

GridScrollBar::GridScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

QString GridScrollBar::state(qreal scale) const
{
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
    if (drawing_ || underMouse() || isSliderDown()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const qreal scale = WeekPaint::scaleOf(painter);
    const QString now = state(scale);
    if (now != shown_) {
        picture_ = QPixmap((QSizeF(size()) * scale).toSize());
        picture_.setDevicePixelRatio(scale);
        picture_.fill(Qt::transparent);
        drawing_ = true;
        render(&picture_, QPoint(), QRegion(), {});
        drawing_ = false;
        shown_ = now;
    }
    painter.drawPixmap(0, 0, picture_);
}
