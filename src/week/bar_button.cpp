/*
 * Builds the bar's outlined controls. BarButton centres a PlainButton that ignores the mouse and
 * takes the clicks itself; the inner label gives it text and size, while the outline decides both
 * what is painted and where a click counts. CapsuleGroup draws the same stroke around a row of
 * children.
 */
#include "week/bar_button.h"

#include "ui/shapes.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

void strokeCapsule(QPainter& painter, const QRectF& rect, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-point pen straddles its path, so the half-point inset keeps the whole stroke inside the
    // rectangle instead of losing its outer half.
    painter.drawPath(Shapes::capsule(rect.adjusted(0.5, 0.5, -0.5, -0.5)));
}

BarButton::BarButton(QList<PlainButton::Part> parts, qreal inset, QWidget* parent)
    : QAbstractButton(parent)
    , label_(new PlainButton(std::move(parts), this))
    , inset_(inset)
{
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    // Otherwise the label would take the clicks meant for this button.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setFocusPolicy(Qt::NoFocus);
    // This text is not painted, as paintEvent() draws only the outline; it serves as the button's
    // accessible name.
    setText(label_->text());
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BarButton::setParts(QList<PlainButton::Part> parts)
{
    label_->setParts(std::move(parts));
    setText(label_->text());
    updateGeometry();
    // New parts need not change the button's size, as with a fixed side, and then no resize event
    // would recentre the label. The handler ignores its argument, so null will do.
    resizeEvent(nullptr);
}

void BarButton::setOutline(std::optional<QColor> color)
{
    outline_ = std::move(color);
    update();
}

void BarButton::setFixedSide(int side)
{
    side_ = side;
    setFixedSize(side, side);
}

QSize BarButton::sizeHint() const
{
    if (side_)
        return {*side_, *side_};
    // Rounded up so a fraction never cuts the label: 41 wide with an inset of 8.25 makes 57.5,
    // hence 58.
    return {int(std::ceil(label_->sizeHint().width() + 2 * inset_)), rowHeight};
}

void BarButton::resizeEvent(QResizeEvent*)
{
    const QSize label = label_->sizeHint();
    label_->setGeometry((width() - label.width()) / 2, (height() - label.height()) / 2, label.width(),
                        label.height());
}

void BarButton::paintEvent(QPaintEvent*)
{
    if (!outline_)
        return;
    QPainter painter(this);
    strokeCapsule(painter, rect(), *outline_);
}

bool BarButton::hitButton(const QPoint& pos) const
{
    if (!outline_)
        return rect().contains(pos);
    return Shapes::capsule(rect()).contains(pos);
}

CapsuleGroup::CapsuleGroup(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
}

void CapsuleGroup::setOutline(const QColor& color)
{
    outline_ = color;
    update();
}

void CapsuleGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    strokeCapsule(painter, rect(), outline_);
}
